#include "app_core/rules/RulePartsFixture.hpp"

namespace vorn::test::rules {
namespace {

class KavoWindowPanelCommandsTest : public RulePartsFixture {
protected:
    KavoWindowPanelCommands& panels() { return parts->windowPanelCommands; }
};

TEST_F(KavoWindowPanelCommandsTest, TheCompactRailIsKeptInTheSettings) {
    makeWithABC();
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
