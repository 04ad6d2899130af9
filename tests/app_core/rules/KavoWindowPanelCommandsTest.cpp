#include "app_core/rules/RulePartsFixture.hpp"

#include <functional>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoWindowPanelCommandsTest : public RulePartsFixture {
protected:
    KavoWindowPanelCommands& panels() { return parts->windowPanels; }
};

TEST_F(KavoWindowPanelCommandsTest, TheDrawerAndTheCompactRailAreKeptInTheSettings) {
    using Mode = KavoRightPanelMode;
    struct Case {
        const char* name;
        bool shown;
        Mode mode;
        std::function<void(KavoWindowPanelCommands&)> command;
        bool expectedShown;
        Mode expectedMode;
    };
    const std::vector<Case> cases{
        {"the feed button on the feed", true, Mode::feed, [](auto& p) { p.toggleFeedPanel(); }, false, Mode::feed},
        {"the feed button on the assistant", true, Mode::aiChat, [](auto& p) { p.toggleFeedPanel(); }, true,
         Mode::feed},
        {"the feed button, drawer hidden", false, Mode::aiChat, [](auto& p) { p.toggleFeedPanel(); }, true, Mode::feed},
        {"the assistant button on the assistant", true, Mode::aiChat, [](auto& p) { p.toggleAIChatPanel(); }, false,
         Mode::aiChat},
        {"the assistant button on the feed", true, Mode::feed, [](auto& p) { p.toggleAIChatPanel(); }, true,
         Mode::aiChat},
        {"showing the assistant", false, Mode::feed, [](auto& p) { p.showAIChatPanel(); }, true, Mode::aiChat},
        {"showing the feed", false, Mode::aiChat, [](auto& p) { p.showRightPanel(Mode::feed); }, true, Mode::feed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KavoSettings s;
        s.showUnifiedFeedDrawer = c.shown;
        s.rightPanelMode = c.mode;
        makeWithABC(s);
        c.command(panels());
        EXPECT_EQ(settings().showUnifiedFeedDrawer, c.expectedShown);
        EXPECT_EQ(settings().rightPanelMode, c.expectedMode);
        EXPECT_EQ(storedSettings().showUnifiedFeedDrawer, c.expectedShown);
        EXPECT_EQ(storedSettings().rightPanelMode, c.expectedMode);
    }

    const bool compact = settings().compactSidebar;
    panels().toggleCompactSidebar();
    EXPECT_EQ(storedSettings().compactSidebar, !compact);
    panels().toggleCompactSidebar();
    EXPECT_EQ(storedSettings().compactSidebar, compact);
}

TEST_F(KavoWindowPanelCommandsTest, LockingClosesWhatTakesInputAboveTheLockAndLeavesTheRest) {
    makeWithABC();
    panels().toggleQuickSwitcher();
    panels().showCatalog();
    ASSERT_TRUE(parts->presentation.showQuickSwitcher().get());
    ASSERT_TRUE(parts->presentation.showCatalogSheet().get());
    panels().lockPrivacy();
    EXPECT_TRUE(parts->privacyLock.isPrivacyLocked.get());
    EXPECT_FALSE(parts->presentation.showQuickSwitcher().get());
    EXPECT_FALSE(parts->presentation.showCatalogSheet().get());

    panels().showSettings();
    panels().lockPrivacy();
    EXPECT_TRUE(parts->presentation.showSettingsSheet().get()) << "the settings sheet stays under the lock";
}

}  // namespace
}  // namespace vorn::test::rules
