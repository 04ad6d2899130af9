#include "app_core/rules/RulePartsFixture.hpp"

#include <vector>

namespace vorn::test::rules {
namespace {

class KavoWindowPanelCommandsTest : public RulePartsFixture {
protected:
    KavoWindowPanelCommands& panels() { return parts->windowPanels; }
};

TEST_F(KavoWindowPanelCommandsTest, TheAssistantsDrawerAndTheCompactRailAreKeptInTheSettings) {
    using Mode = KavoRightPanelMode;
    struct Case {
        const char* name;
        bool shown;
        Mode mode;
    };
    const std::vector<Case> cases{
        {"the drawer hidden on the feed", false, Mode::feed},
        {"the drawer shown on the feed", true, Mode::feed},
        {"the drawer shown on the assistant", true, Mode::aiChat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KavoSettings s;
        s.showUnifiedFeedDrawer = c.shown;
        s.rightPanelMode = c.mode;
        makeWithABC(s);
        panels().showAIChatPanel();
        EXPECT_TRUE(settings().showUnifiedFeedDrawer);
        EXPECT_EQ(settings().rightPanelMode, Mode::aiChat);
        EXPECT_TRUE(storedSettings().showUnifiedFeedDrawer);
        EXPECT_EQ(storedSettings().rightPanelMode, Mode::aiChat);
    }

    const bool compact = settings().compactSidebar;
    panels().toggleCompactSidebar();
    EXPECT_EQ(storedSettings().compactSidebar, !compact);
    panels().toggleCompactSidebar();
    EXPECT_EQ(storedSettings().compactSidebar, compact);
}

TEST_F(KavoWindowPanelCommandsTest, LockingClosesWhatTakesInputAboveTheLockAndLeavesTheRest) {
    makeWithABC();
    parts->presentation.toggleQuickSwitcher();
    parts->presentation.showCatalog();
    ASSERT_TRUE(parts->presentation.showQuickSwitcher().get());
    ASSERT_TRUE(parts->presentation.showCatalogSheet().get());
    panels().lockPrivacy();
    EXPECT_TRUE(parts->privacyLock.isPrivacyLocked.get());
    EXPECT_FALSE(parts->presentation.showQuickSwitcher().get());
    EXPECT_FALSE(parts->presentation.showCatalogSheet().get());

    parts->presentation.showSettings();
    panels().lockPrivacy();
    EXPECT_TRUE(parts->presentation.showSettingsSheet().get()) << "the settings sheet stays under the lock";
}

}  // namespace
}  // namespace vorn::test::rules
