/*
 * Tests Split View, where the selected service fills one pane and a second service, kept by id,
 * fills the other. The tests open, swap, collapse and close it through the split actions and
 * follow the effect on selection, waking, the notification feed and the saved settings. The stored
 * id and the service actually shown are separate: when both panes would hold the same service,
 * nothing is shown in the second, but the id is kept. The divider lives as long as the workspace
 * object does.
 */
#include "WorkspaceFixture.hpp"

#include <chrono>

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;

class KavoWorkspaceSplitViewTest : public WorkspaceFixture {
protected:
    // Compares the whole English text and the symbol, so it answers false in another interface
    // language.
    bool warnedAboutTwoServices() const {
        const auto& t = vm->presentation().toast().get();
        return t && t->isWarning && t->text == "Add at least two services to use Split View." &&
               t->symbolName == "rectangle.split.2x1";
    }
    // Also true when the feed holds nothing for the service, so a test has to notify it first for
    // the answer to mean something.
    bool feedReadFor(const VornUUID& id) const {
        for (const auto& item : vm->notificationFeed().state.notificationFeed.get())
            if (item.serviceID == id && !item.isRead) return false;
        return true;
    }
    // Goes by the service on show and not by the stored id; the two differ while Split View is
    // collapsed.
    std::optional<VornUUID> shownSecondary() const {
        const auto s = vm->splitViewControl().state.secondaryService();
        return s ? std::optional(s->id) : std::nullopt;
    }
};

TEST_F(KavoWorkspaceSplitViewTest, ToggleNeedsASelectionAndASecondService) {
    saveServices({a});
    make();
    vm->splitViewControl().actions.toggleSplitView();
    EXPECT_TRUE(warnedAboutTwoServices());
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());
    vm->presentation().dismissToast();
    vm->splitViewControl().actions.openInSplitView(a.id);  // the selected one, with nobody to join it
    EXPECT_TRUE(warnedAboutTwoServices());
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());

    // Services the command line adds to an empty list select the first, so Split View opens beside it.
    saveServices({});
    vm->reloadFromDiskSilently();
    saveServices({a, b});
    vm->reloadFromDiskSilently();
    ASSERT_EQ(vm->serviceListing().selection.selectedServiceID.get(), a.id);
    vm->presentation().dismissToast();
    vm->splitViewControl().actions.toggleSplitView();
    EXPECT_FALSE(vm->presentation().toast().get());
    EXPECT_EQ(shownSecondary(), b.id);
}

TEST_F(KavoWorkspaceSplitViewTest, ToggleOpensTheFirstOtherServiceReadsItsFeedAndClosingStampsIt) {
    makeWithABC();
    activation->active = false;
    notify(b.id, "b1");
    vm->serviceListing().choosing.selectService(b.id, true);
    vm->splitViewControl().actions.toggleSplitView();
    EXPECT_EQ(shownSecondary(), a.id);  // the first service other than the selected one
    vm->splitViewControl().actions.toggleSplitView();

    notify(c.id, "c1");
    notify(b.id, "b2");
    vm->serviceListing().choosing.selectService(a.id, true);
    vm->splitViewControl().actions.toggleSplitView();
    // With A selected, the first other service is B. Opening it reads B's items and leaves C's
    // unread.
    EXPECT_EQ(shownSecondary(), b.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::awake);
    EXPECT_TRUE(feedReadFor(b.id));
    EXPECT_FALSE(feedReadFor(c.id));

    // Moves the time on, so that the stamp set by closing cannot be mistaken for an earlier one.
    clock.advance(10min);
    vm->splitViewControl().actions.toggleSplitView();
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());
    EXPECT_EQ(state(b.id).lastActiveAt, clock.now());
    EXPECT_TRUE(pool->hasWebView(b.id));  // it stays awake
}

TEST_F(KavoWorkspaceSplitViewTest, OpeningWithTheSelectedServiceBringsInTheFirstOtherWithoutReadingIt) {
    makeWithABC();
    activation->active = false;
    notify(b.id, "b1");
    notify(c.id, "c1");
    // The selected service cannot be its own neighbour, so the first other one, B, is brought in
    // and starts loading. Its feed stays unread, whereas C, asked for by its own id below, is read
    // on opening.
    vm->splitViewControl().actions.openInSplitView(a.id);
    EXPECT_EQ(shownSecondary(), b.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_FALSE(feedReadFor(b.id));

    vm->splitViewControl().actions.openInSplitView(c.id);
    EXPECT_EQ(shownSecondary(), c.id);
    EXPECT_TRUE(feedReadFor(c.id));

    // An unknown id changes nothing and raises no warning; the pane keeps C.
    vm->splitViewControl().actions.openInSplitView(VornUUID::random());
    EXPECT_EQ(shownSecondary(), c.id);
    EXPECT_FALSE(vm->presentation().toast().get());
}

TEST_F(KavoWorkspaceSplitViewTest, SwappingExchangesThePanesAndRemembersTheNewSelection) {
    makeWithABC();
    vm->splitViewControl().actions.swapSplitPanes();  // nothing in the second pane
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), a.id);
    // A swap with an empty second pane returns before saving, so no last selection is stored.
    EXPECT_FALSE(store->loadSettings().lastSelectedServiceID);

    vm->splitViewControl().actions.openInSplitView(b.id);
    const auto createdBefore = pool->created.size();
    const auto statesBefore = vm->serviceListing().runtime.runtimeStates.get();
    // With the time moved on, a service stamped or woken by the swap would differ from
    // `statesBefore`.
    clock.advance(1min);
    vm->splitViewControl().actions.swapSplitPanes();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_EQ(shownSecondary(), a.id);
    EXPECT_EQ(store->loadSettings().lastSelectedServiceID, b.id);
    EXPECT_EQ(pool->created.size(), createdBefore);
    EXPECT_EQ(vm->serviceListing().runtime.runtimeStates.get(), statesBefore);  // nothing woken or stamped
}

TEST_F(KavoWorkspaceSplitViewTest, SelectingTheSecondPaneServiceCollapsesSplitViewUntilAnotherIsSelected) {
    makeWithABC();
    vm->splitViewControl().actions.openInSplitView(b.id);
    vm->serviceListing().choosing.selectService(b.id, true);
    // Selecting B puts it in the first pane and hides the second, but the id is kept, so selecting
    // C brings B back beside it.
    EXPECT_FALSE(vm->splitViewControl().state.secondaryService());
    EXPECT_EQ(vm->splitViewControl().state.secondaryServiceID.get(), b.id);
    vm->serviceListing().choosing.selectService(c.id, true);
    EXPECT_EQ(shownSecondary(), b.id);

    vm->serviceListing().choosing.selectService(b.id, true);
    vm->splitViewControl().actions.toggleSplitView();  // collapsed counts as open
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());
    EXPECT_FALSE(vm->presentation().toast().get());
}

TEST_F(KavoWorkspaceSplitViewTest, TheDividerSurvivesClosingButNotARestart) {
    makeWithABC();
    vm->splitViewControl().actions.openInSplitView(b.id);
    vm->splitViewControl().actions.setSplitRatio(0.64);
    vm->splitViewControl().actions.closeSplitView();
    // Closing twice is harmless and leaves the ratio of 0.64 alone.
    vm->splitViewControl().actions.closeSplitView();  // closed already
    vm->splitViewControl().actions.openInSplitView(c.id);
    EXPECT_DOUBLE_EQ(vm->splitViewControl().state.splitRatio.get(), 0.64);

    // The old workspace is destroyed before the new one is built. Neither the open pane nor the
    // ratio is carried over, so the divider is back at 0.5.
    vm.reset();
    make();
    EXPECT_FALSE(vm->splitViewControl().state.secondaryServiceID.get());
    EXPECT_DOUBLE_EQ(vm->splitViewControl().state.splitRatio.get(), 0.5);
}

}  // namespace
}  // namespace vorn::test::workspace
