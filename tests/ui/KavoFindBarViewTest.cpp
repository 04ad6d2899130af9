#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "app/Views/KavoFindBarView.hpp"
#include "app/Views/KavoStageOverlays.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app_core/WorkspaceFixture.hpp"

namespace vorn::test::workspace {
namespace {

bool containsLabel(Gtk::Widget& widget, const std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text().raw() == text) return true;
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        if (containsLabel(*child, text)) return true;
    return false;
}

// The button under `root` whose tooltip or label reads `text`.
Gtk::Button* buttonNamed(Gtk::Widget& root, const std::string& text) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&root);
        button && (button->get_tooltip_text().raw() == text || containsLabel(*button, text)))
        return button;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = buttonNamed(*child, text)) return found;
    return nullptr;
}

// As a click does; activating an unrealized button does nothing.
void click(Gtk::Button& button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

// Runs the widget's Escape shortcut as a key press would; whether it took the key.
bool pressEscape(Gtk::Widget& widget) {
    GListModel* controllers = gtk_widget_observe_controllers(widget.gobj());
    bool handled = false;
    for (guint i = 0; i < g_list_model_get_n_items(controllers) && !handled; ++i) {
        auto* controller = static_cast<GObject*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_SHORTCUT_CONTROLLER(controller)) {
            auto* shortcuts = G_LIST_MODEL(controller);
            for (guint j = 0; j < g_list_model_get_n_items(shortcuts) && !handled; ++j) {
                auto* shortcut = static_cast<GtkShortcut*>(g_list_model_get_item(shortcuts, j));
                auto* trigger = gtk_shortcut_get_trigger(shortcut);
                if (GTK_IS_KEYVAL_TRIGGER(trigger) &&
                    gtk_keyval_trigger_get_keyval(GTK_KEYVAL_TRIGGER(trigger)) == GDK_KEY_Escape &&
                    gtk_keyval_trigger_get_modifiers(GTK_KEYVAL_TRIGGER(trigger)) == 0)
                    handled = gtk_shortcut_action_activate(gtk_shortcut_get_action(shortcut), GTK_SHORTCUT_ACTION_EXCLUSIVE,
                                                           widget.gobj(), nullptr);
                g_object_unref(shortcut);
            }
        }
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    return handled;
}

class KavoFindBarViewTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        makeWithABC();
        vm->wakeService(a);
    }
};

TEST_F(KavoFindBarViewTest, TheFieldIsBoundBothWaysAndNoMatchNeedsAFailedSearchAndText) {
    KavoFindBarView bar(*vm);
    bar.field().set_text("invoice");
    EXPECT_EQ(vm->findQuery.get(), "invoice");
    EXPECT_TRUE(pool->finds.empty());  // typing alone does not search
    g_signal_emit_by_name(bar.field().gobj(), "activate");
    ASSERT_EQ(pool->finds.size(), 1u);
    EXPECT_FALSE(pool->finds[0].backwards);
    EXPECT_FALSE(bar.showsNoMatch());  // no answer yet

    pool->finds[0].completion(false);
    EXPECT_TRUE(bar.showsNoMatch());
    vm->findQuery.set("");
    EXPECT_FALSE(bar.showsNoMatch());
    EXPECT_EQ(bar.field().get_text(), "");
    vm->findQuery.set("\n");  // not empty as typed, though it searches for nothing
    EXPECT_TRUE(bar.showsNoMatch());
    vm->findMatchFound.set(true);
    EXPECT_FALSE(bar.showsNoMatch());

    vm->language.set(VornLanguage::tr);
    vm->findMatchFound.set(false);
    EXPECT_TRUE(containsLabel(bar, "Bulunamadı"));
    EXPECT_EQ(bar.field().get_placeholder_text(), "Sayfada ara…");
}

TEST_F(KavoFindBarViewTest, ButtonsSearchEachWayTheCaseToggleSearchesAgainAndEscapeClosesOnlyAShownBar) {
    KavoFindBarView bar(*vm);
    vm->findQuery.set("Total");
    auto* caseToggle = buttonNamed(bar, "Match Case");
    ASSERT_NE(caseToggle, nullptr);
    click(*caseToggle);
    EXPECT_TRUE(vm->findCaseSensitive.get());
    EXPECT_TRUE(containsLabel(*caseToggle, "Aa"));
    ASSERT_EQ(pool->finds.size(), 1u);
    EXPECT_TRUE(pool->finds[0].caseSensitive);
    EXPECT_FALSE(pool->finds[0].backwards);

    vm->openFindBar();
    std::vector<bool> directions;
    for (auto* child = bar.get_first_child(); child; child = child->get_next_sibling())
        if (auto* button = dynamic_cast<Gtk::Button*>(child); button && button != caseToggle) {
            const auto before = pool->finds.size();
            click(*button);
            if (pool->finds.size() > before) directions.push_back(pool->finds.back().backwards);
        }
    EXPECT_EQ(directions, (std::vector<bool>{true, false}));  // previous, then next; close searches not
    EXPECT_FALSE(vm->showFindBar.get());

    EXPECT_FALSE(pressEscape(bar));  // a hidden bar leaves the key to others
    vm->openFindBar();
    EXPECT_TRUE(pressEscape(bar));
    EXPECT_FALSE(vm->showFindBar.get());
    EXPECT_EQ(vm->findQuery.get(), "Total");
}

TEST_F(KavoFindBarViewTest, TheStageShowsTheBarWhileAskedAndTheErrorCardOpensTheSelectedPage) {
    auto stage = Gtk::make_managed<KavoWebStageView>(*vm, KavoWebViewLookup());
    Gtk::Window window;
    window.set_child(*stage);
    EXPECT_FALSE(stage->showsFindBar());
    vm->openFindBar();
    EXPECT_TRUE(stage->showsFindBar());
    vm->closeFindBar();
    EXPECT_FALSE(stage->showsFindBar());

    // Shown in the second pane for B, the card still acts on the selected service.
    pool->pageAddresses[a.id] = "https://a.example/now";
    auto* card = KavoStageOverlays::errorOverlay(*vm, b, "The server stopped answering.");
    Gtk::Window cardWindow;
    cardWindow.set_child(*card);
    auto* browser = buttonNamed(*card, "Open in Browser");
    ASSERT_NE(browser, nullptr);
    click(*browser);
    EXPECT_EQ(urlOpener->opened, std::vector<std::string>{"https://a.example/now"});
}

}  // namespace
}  // namespace vorn::test::workspace
