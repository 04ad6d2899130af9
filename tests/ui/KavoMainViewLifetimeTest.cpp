// The main view and every part it shows listen to the workspace and the credits account while they
// live; a slot left behind when they go would call into a freed view at the next change.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/Views/KavoMainView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/Cloud/VornCreditsAccountStore.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/MainViewWindow.hpp"

namespace vorn::test::workspace {
namespace {

class KavoMainViewLifetimeTest : public WorkspaceFixture {
protected:
    // The slots on every signal of the workspace the window's views show, and on the credits account's.
    std::size_t slotsListening(const VornCreditsAccountStore& credits) const {
        return vm->serviceListing().serviceList.services.signalChanged().size() +
               vm->serviceListing().runtime.runtimeStates.signalChanged().size() +
               vm->serviceListing().selection.selectedServiceID.signalChanged().size() +
               vm->splitViewControl().state.secondaryServiceID.signalChanged().size() +
               vm->splitViewControl().state.splitRatio.signalChanged().size() +
               vm->settingsEditing().state.settings.signalChanged().size() +
               vm->notificationFeed().state.notificationFeed.signalChanged().size() +
               vm->settingsEditing().state.language.signalChanged().size() +
               vm->presentation().showCatalogSheet().signalChanged().size() +
               vm->presentation().editingService().signalChanged().size() +
               vm->presentation().showSettingsSheet().signalChanged().size() +
               vm->presentation().showQuickSwitcher().signalChanged().size() +
               vm->pageCommands().showFindBar().signalChanged().size() +
               vm->pageCommands().findMatchFound().signalChanged().size() +
               vm->presentation().isPrivacyLocked().signalChanged().size() +
               vm->presentation().isAppInactive().signalChanged().size() +
               vm->privacyUnlocking().privacyUnlockProblem().signalChanged().size() +
               vm->presentation().toast().signalChanged().size() +
               vm->servicePaneActions().banners.humanAttentionBanner.signalChanged().size() +
               vm->doNotDisturbControl().dndSnoozeUntil().signalChanged().size() +
               vm->notificationFeed().state.feedFilterServiceID.signalChanged().size() +
               vm->notificationFeed().state.feedUnreadOnly.signalChanged().size() +
               vm->notificationFeed().state.feedSearchQuery.signalChanged().size() +
               credits.state().signalChanged().size();
    }
};

TEST_F(KavoMainViewLifetimeTest, TheWindowsViewsAndSheetsLeaveNoSlotBehindWhenTheyGo) {
    makeWithABC();
    std::shared_ptr<VornCreditsAccountStore> credits;
    std::optional<std::size_t> before;
    {
        MainViewWindow shown;
        credits = shown.sheetServices.credits;
        before = slotsListening(*credits);
        ASSERT_TRUE(shown.show(*vm, scheduler));
        // The split stage, the feed drawer, the quick switcher and the settings sheet, each built on first need.
        vm->serviceListing().choosing.selectService(a.id, true);
        vm->splitViewControl().actions.toggleSplitView();
        vm->windowPanels().rightPanel.toggleRightPanel(KavoRightPanelMode::feed);
        vm->windowPanels().overlays.toggleQuickSwitcher();
        vm->windowPanels().overlays.showSettings();
        ASSERT_TRUE(iterateMainContextUntil([&] { return shown.root->settingsSheet() != nullptr; }));
        ASSERT_GT(slotsListening(*credits), *before);
    }
    EXPECT_TRUE(iterateMainContextUntil([&] { return slotsListening(*credits) == *before; }))
        << slotsListening(*credits) - *before << " slots left behind";
    // And a change after they went reaches none of them.
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->serviceListing().choosing.selectService(b.id, true);
}

}  // namespace
}  // namespace vorn::test::workspace
