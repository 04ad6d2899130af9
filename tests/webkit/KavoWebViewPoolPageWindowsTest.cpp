// The windows a page raises, as the pool shows them over the window it is told of: only while that window takes
// requests, from the moment the pool is lent its value, and the engine's own print and colour dialogs among them.

#include <adwaita.h>
#include <gtk/gtkunixprint.h>

#include <functional>
#include <string>

#include "support/unit/MainLoopWait.hpp"
#include "webkit/PoolFixture.hpp"

namespace vorn::test {
namespace {

class KavoWebViewPoolPageWindowsTest : public PoolFixture {
protected:
    KavoWebViewPoolPageWindowsTest() {
        server.addPage("/fields.html",
                       "<!doctype html><title>Ready</title><body><input type='color' id='colour' value='#000000'>"
                       "<script>document.getElementById('colour').onchange = e => {"
                       " document.title = 'picked ' + e.target.value; };</script>");
        window = GTK_WINDOW(gtk_window_new());
        gtk_window_present(window);
        pool->showPageWindowsOver([this] { return window; });
    }
    ~KavoWebViewPoolPageWindowsTest() override {
        pool.reset();
        gtk_window_destroy(window);
    }

    // The page's window for which `is` holds, shown or not.
    static GtkWindow* pageWindow(const std::function<bool(GtkWidget*)>& is) {
        GListModel* toplevels = gtk_window_get_toplevels();
        for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
            auto* toplevel = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
            g_object_unref(toplevel);
            if (is(toplevel)) return GTK_WINDOW(toplevel);
        }
        return nullptr;
    }
    static bool shown(GtkWindow* window) { return window && gtk_widget_get_visible(GTK_WIDGET(window)); }
    bool shownModalOverTheWindow(GtkWindow* dialog) const {
        return shown(dialog) && gtk_window_get_modal(dialog) && gtk_window_get_transient_for(dialog) == window;
    }
    // The page's title once it starts with `prefix`.
    std::string titleStartingWith(const VornUUID& id, const std::string& prefix) {
        std::string title;
        eventually([&] {
            for (const auto& t : delegate.titles)
                if (t.serviceID == id && t.title.starts_with(prefix)) title = t.title;
            return !title.empty();
        });
        return title;
    }

    GtkWindow* window = nullptr;
};

bool isAlert(GtkWidget* toplevel) { return ADW_IS_MESSAGE_DIALOG(toplevel); }

// Until the pool is lent whether the window takes requests, and once it is given back, it takes none: a page's
// alert waits hidden. Lent a value, the pool shows or hides the alert by it at once, without waiting for a change.
TEST_F(KavoWebViewPoolPageWindowsTest, ThePagesWindowsShowOnlyOnceLentAWindowThatTakesRequests) {
    pool->lend({.services = delegate});
    auto s = service("/fields.html");
    wake(s);
    delegate.titles.clear();
    evaluate(s.id, "setTimeout(() => { alert('Standup'); document.title = 'alerted'; }); 'asked'");
    ASSERT_TRUE(eventually([] { return pageWindow(isAlert) != nullptr; }));
    iterateMainContextFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(shown(pageWindow(isAlert))) << "shown by a pool not lent the window's state";

    pool->lend(delegate.loans());
    EXPECT_TRUE(shownModalOverTheWindow(pageWindow(isAlert))) << "not shown when lent a window that takes requests";
    pool->lend({.services = delegate});
    EXPECT_FALSE(shown(pageWindow(isAlert))) << "still shown when the window's state was given back";

    pool->lend(delegate.loans());
    auto* alert = ADW_MESSAGE_DIALOG(pageWindow(isAlert));
    ASSERT_TRUE(shownModalOverTheWindow(GTK_WINDOW(alert)));
    adw_message_dialog_response(alert, "accept");
    EXPECT_EQ(titleStartingWith(s.id, "alerted"), "alerted");
}

// A colour field's chooser and a print's dialog wait while the window takes no requests, then come up modal over
// it; the colour chosen reaches the page, and a cancelled print lets the page go on.
TEST_F(KavoWebViewPoolPageWindowsTest, ThePagesColourAndPrintDialogsGoThroughTheGate) {
    struct Case {
        std::string name;
        std::string script;
        std::function<bool(GtkWidget*)> is;
        std::function<void(GtkWindow*)> answer;
        std::string titleAfter;
    };
    const std::vector<Case> cases{
        {"the colour chooser", "document.getElementById('colour').click();",
         [](GtkWidget* w) { return GTK_IS_COLOR_CHOOSER_DIALOG(w); },
         [](GtkWindow* dialog) {
             const GdkRGBA blue{0.2F, 0.4F, 0.6F, 1.0F};
             gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &blue);
             gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
         },
         "picked #336699"},
        {"the print dialog", "setTimeout(() => { window.print(); document.title = 'printed'; });",
         [](GtkWidget* w) { return GTK_IS_PRINT_UNIX_DIALOG(w); },
         [](GtkWindow* dialog) { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL); }, "printed"},
    };
    auto s = service("/fields.html");
    wake(s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.setWindowTakesRequests(false);
        delegate.titles.clear();
        evaluate(s.id, c.script + " 'asked'");
        ASSERT_TRUE(eventually([&c] { return pageWindow(c.is) != nullptr; }));
        iterateMainContextFor(std::chrono::milliseconds(300));
        EXPECT_FALSE(shown(pageWindow(c.is))) << "shown while the window takes no requests";

        delegate.setWindowTakesRequests(true);
        ASSERT_TRUE(eventually([&] { return shownModalOverTheWindow(pageWindow(c.is)); }));
        c.answer(pageWindow(c.is));
        EXPECT_EQ(titleStartingWith(s.id, c.titleAfter), c.titleAfter);
        EXPECT_TRUE(eventually([&c] { return pageWindow(c.is) == nullptr; }));
    }
}

}  // namespace
}  // namespace vorn::test
