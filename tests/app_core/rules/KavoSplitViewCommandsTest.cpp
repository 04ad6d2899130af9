/*
 * Drives the split view through toggling, opening, swapping and closing, and follows the second
 * pane's service beside the main selection. Opening starts loading the second service, closing
 * stamps when it was last active, and swapping only exchanges the two ids and stores the new main
 * one. The clock is moved by hand between steps so that a new time stamp can be told from an old
 * one.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <chrono>
#include <optional>
#include <vector>

namespace vorn::test::rules {
namespace {

using namespace std::chrono_literals;

class KavoSplitViewCommandsTest : public RulePartsFixture {
protected:
    KavoSplitViewCommands& split() { return parts->splitViewCommands; }
    // Empty while no second pane is open.
    const std::optional<VornUUID>& secondary() const { return parts->splitView.secondaryServiceID.get(); }
};

TEST_F(KavoSplitViewCommandsTest, TheSecondPaneNeedsASelectionAndAnotherService) {
    struct Case {
        const char* name;
        std::vector<KavoServiceInstance> listed;
        bool select;
        bool opens;
    };
    // Both refusals give the same toast, although in the second case two services are listed and
    // only the selection is missing.
    const std::vector<Case> cases{
        {"one service", {a}, true, false},
        {"nothing selected", {a, b}, false, false},
        {"two services", {a, b}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.listed);
        if (c.select) parts->selectionCommands.selectService(a.id, false);
        split().toggleSplitView();
        EXPECT_EQ(secondary().has_value(), c.opens);
        EXPECT_EQ(toastText(), c.opens ? "" : "Add at least two services to use Split View.");
    }
    // Continues with the last case, whose split view is still open.
    split().toggleSplitView();
    EXPECT_FALSE(secondary()) << "toggling an open split view closes it";
}

TEST_F(KavoSplitViewCommandsTest, OpeningWakesTheSecondServiceAndReadsItsFeedClosingStartsItsIdleClock) {
    makeWithABC();
    parts->selectionCommands.selectService(a.id, false);
    unseenNotification(c.id);
    split().openInSplitView(c.id);
    EXPECT_EQ(secondary(), c.id);
    EXPECT_EQ(state(c.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_TRUE(feedReadFor(c.id));
    EXPECT_EQ(parts->splitView.secondaryService()->id, c.id);

    // Without this step a stamp made at opening would equal one made at closing, and the check
    // below could not tell them apart.
    clock.advance(10min);
    split().closeSplitView();
    EXPECT_FALSE(secondary());
    EXPECT_EQ(state(c.id).lastActiveAt, clock.now());

    // The selected service asked for: the first other one joins it, its feed left as it is.
    unseenNotification(b.id);
    split().openInSplitView(a.id);
    EXPECT_EQ(secondary(), b.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_FALSE(feedReadFor(b.id));

    // An id that is not in the list leaves the open pane as it was.
    split().openInSplitView(VornUUID::random());
    EXPECT_EQ(secondary(), b.id);
}

TEST_F(KavoSplitViewCommandsTest, SwappingExchangesThePanesWithoutWakingStampingOrReading) {
    makeWithABC();
    parts->selectionCommands.selectService(a.id, true);
    split().openInSplitView(b.id);
    // Has to come after opening, since opening b by its id would mark its feed read and hide
    // whether the swap does so.
    unseenNotification(b.id);
    // A copy taken before the clock moves, so a lifecycle change or a fresh time stamp made by the
    // swap would show as a difference.
    const auto statesBefore = parts->runtime.runtimeStates.get();
    clock.advance(1min);
    split().swapSplitPanes();
    EXPECT_EQ(selected(), b.id);
    EXPECT_EQ(secondary(), a.id);
    EXPECT_EQ(parts->runtime.runtimeStates.get(), statesBefore);
    EXPECT_FALSE(feedReadFor(b.id));
    EXPECT_EQ(storedSettings().lastSelectedServiceID, b.id) << "the next start shows the new main pane";

    split().closeSplitView();
    split().swapSplitPanes();
    EXPECT_EQ(selected(), b.id) << "nothing to swap with";
}

}  // namespace
}  // namespace vorn::test::rules
