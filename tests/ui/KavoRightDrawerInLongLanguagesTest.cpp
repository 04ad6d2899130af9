/*
 * Opens the main view with its right drawer showing and compares allocated widths with the
 * drawer's fixed width, for two panels in four languages. The fixture supplies long names and
 * notifications before the window appears; the test then switches panel and language in that same
 * window and saves a picture of each combination.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

class KavoRightDrawerInLongLanguagesTest : public WorkspaceFixture {
protected:
    // Services and settings are saved before `make()`, and the window comes last because it needs
    // the view model.
    void SetUp() override {
        a.name = "Customer Support Workspace (Europe)";
        saveServices({a, b, c});
        KavoSettings settings;
        settings.showUnifiedFeedDrawer = true;
        saveSettings(settings);
        make();
        notify(a.id, "Quarterly planning review moved to Thursday afternoon",
               "Please bring the updated figures for the regional accounts.");
        notify(b.id, "Lunch?");
        ASSERT_TRUE(shown.show(*vm, scheduler));
    }
    // Arabic turns the default direction for every widget made later.
    void TearDown() override { Gtk::Widget::set_default_direction(Gtk::TextDirection::LTR); }

    MainViewWindow shown;
};

// Both panels, in a short, two long and a right-to-left language: the drawer and its body keep the drawer's
// width however wide their texts would like to be.
TEST_F(KavoRightDrawerInLongLanguagesTest, BothPanelsKeepTheDrawersWidth) {
    auto& drawer = shown.root->rightDrawer();
    for (const auto mode : {KavoRightPanelMode::feed, KavoRightPanelMode::aiChat}) {
        vm->windowPanels().rightPanel.showRightPanel(mode);
        // Arabic comes last, so the second panel's English pass also covers the turn back from
        // right to left.
        for (const VornLanguage language : {VornLanguage::en, VornLanguage::de, VornLanguage::fi, VornLanguage::ar}) {
            const auto panel = mode == KavoRightPanelMode::feed ? "feed" : "ai-chat";
            SCOPED_TRACE(fmt::format("{} {}", panel, language.rawValue()));
            vm->settingsCommands().setLanguage(language);
            // Widths change when GTK lays the window out, so reading them straight after the
            // switch could give the previous language's result.
            ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 3)));
            EXPECT_EQ(drawer.get_width(), KavoRightDrawerView::width);
            // Looked up again on each pass, and asserted because the next check dereferences it.
            ASSERT_NE(drawer.body(), nullptr);
            EXPECT_EQ(drawer.body()->get_width(), KavoRightDrawerView::width);
            writeScreenshot(*shown.root,
                            artefactsDirectory() / fmt::format("right-drawer-{}-{}.png", panel, language.rawValue()));
        }
    }
}

}  // namespace
}  // namespace vorn::test::workspace
