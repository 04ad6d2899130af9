#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/Design/VornTooltip.hpp"
#include "support/unit/MainLoopWait.hpp"

// X's headers define names that clash with gtkmm's, so they come last.
#include <gdk/x11/gdkx.h>

namespace vorn {
namespace {

// What GTK would get when it asks the widget for its tooltip under the pointer.
bool answersQuery(Gtk::Widget& widget) {
    auto* tooltip = static_cast<GtkTooltip*>(g_object_new(GTK_TYPE_TOOLTIP, nullptr));
    gboolean shown = FALSE;
    g_signal_emit_by_name(widget.gobj(), "query-tooltip", 4, 4, FALSE, tooltip, &shown);
    g_object_unref(tooltip);
    return shown;
}

bool describedAs(Gtk::Widget& widget, const char* description) {
    char* mismatch = gtk_test_accessible_check_property(GTK_ACCESSIBLE(widget.gobj()),
                                                        GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, description);
    const bool matches = mismatch == nullptr;
    g_free(mismatch);
    return matches;
}

// The accessible properties are read from GTK's testing context.
class VornTooltipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_setenv("GTK_A11Y", "test", TRUE); }
};

TEST_F(VornTooltipTest, TheTextIsGivenWhenAskedForAndDescribesTheWidgetUntilTakenAway) {
    Gtk::Button button;
    VornTooltip::set(button, "Refresh logs");
    EXPECT_EQ(VornTooltip::text(button), "Refresh logs");
    EXPECT_TRUE(button.get_has_tooltip());
    EXPECT_TRUE(answersQuery(button));
    EXPECT_TRUE(describedAs(button, "Refresh logs"));

    VornTooltip::set(button, "Logları yenile");
    EXPECT_EQ(VornTooltip::text(button), "Logları yenile");
    EXPECT_TRUE(describedAs(button, "Logları yenile"));

    VornTooltip::set(button, "");
    EXPECT_EQ(VornTooltip::text(button), "");
    EXPECT_FALSE(button.get_has_tooltip());
    EXPECT_FALSE(answersQuery(button));
    EXPECT_FALSE(gtk_test_accessible_has_property(GTK_ACCESSIBLE(button.gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION));
}

// GTK's own setter asks the display where the pointer is for each new text on a shown widget, in case
// its tooltip is open; a text given when asked for sends nothing while the pointer is elsewhere.
TEST_F(VornTooltipTest, NewTextsOnShownWidgetsSendNothingToTheDisplay) {
    Gtk::Window window;
    Gtk::Box column(Gtk::Orientation::VERTICAL, 0);
    std::vector<Gtk::Button*> buttons;
    for (int i = 0; i < 10; ++i) {
        buttons.push_back(Gtk::make_managed<Gtk::Button>("Reload"));
        column.append(*buttons.back());
    }
    window.set_child(column);
    window.present();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return window.get_mapped(); }));
    Display* display = gdk_x11_display_get_xdisplay(window.get_display()->gobj());
    const auto requestsWhile = [display](const std::function<void()>& work) {
        const unsigned long before = XNextRequest(display);
        work();
        return XNextRequest(display) - before;
    };

    for (const char* text : {"Reload the page", "Seite neu laden"}) {
        EXPECT_EQ(requestsWhile([&] {
                      for (auto* button : buttons) VornTooltip::set(*button, text);
                  }),
                  0UL)
            << text;
    }
    EXPECT_GE(requestsWhile([&] {
                  for (auto* button : buttons) button->set_tooltip_text("Recharger la page");
              }),
              buttons.size())
        << "GTK's setter asks for each";
    window.destroy();
}

TEST_F(VornTooltipTest, AToolkitTooltipIsReadToo) {
    Gtk::Label label("Feed");
    label.set_tooltip_text("Notifications of every service");
    EXPECT_EQ(VornTooltip::text(label), "Notifications of every service");
}

}  // namespace
}  // namespace vorn
