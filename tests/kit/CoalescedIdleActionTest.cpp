#include "kit/System/CoalescedIdleAction.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <glib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vorn::CoalescedIdleAction;
using vorn::test::iterateMainContextUntil;
using Clock = std::chrono::steady_clock;

// Runs the main loop until an action requested now has run: one requested before it had its turn by then.
void anActionRequestedNowRan() {
    bool ran = false;
    CoalescedIdleAction later([&] { ran = true; });
    later.request();
    ASSERT_TRUE(iterateMainContextUntil([&] { return ran; }));
}

// Runs the main loop until an action with `interval`, run now and asked again at once, has run the second
// time: a run held back by the same interval before it had its turn by then.
void anActionHeldBackNowRan(std::chrono::milliseconds interval) {
    int runs = 0;
    CoalescedIdleAction later([&] { ++runs; }, interval);
    later.request();
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs == 1; }));
    later.request();
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs == 2; }));
}

TEST(CoalescedIdleAction, RequestsBeforeItRunsBecomeOneRunAndAPendingOneDiesWithItsOwner) {
    int runs = 0;
    CoalescedIdleAction action([&] { ++runs; });
    action.request();
    action.request();
    EXPECT_TRUE(action.pending());
    EXPECT_EQ(runs, 0) << "never inside the request";
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs == 1; }));
    anActionRequestedNowRan();  // and only once
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action.pending());
    action.request();
    EXPECT_TRUE(iterateMainContextUntil([&] { return runs == 2; }));

    int orphanRuns = 0;
    auto owner = std::make_unique<CoalescedIdleAction>([&] { ++orphanRuns; });
    owner->request();
    owner.reset();
    anActionRequestedNowRan();
    EXPECT_EQ(orphanRuns, 0);
}

// A request costs no turn of the loop: it runs as the next turn begins, and what it starts is
// dispatched in that same turn, as a frame's paint started by a view's update is.
TEST(CoalescedIdleAction, ARequestRunsAsTheNextTurnBeginsAndWhatItStartsIsDispatchedInThatTurn) {
    struct Turn {
        CoalescedIdleAction* action = nullptr;
        int actionRuns = 0;
        int followUps = 0;
    } turn;
    CoalescedIdleAction action([&] {
        ++turn.actionRuns;
        for (int priority : {G_PRIORITY_DEFAULT, G_PRIORITY_HIGH_IDLE + 20})
            g_idle_add_full(
                priority,
                [](gpointer data) -> gboolean {
                    ++static_cast<Turn*>(data)->followUps;
                    return G_SOURCE_REMOVE;
                },
                &turn, nullptr);
    });
    turn.action = &action;
    // Requested from a dispatch, as a page's report is.
    g_idle_add(
        [](gpointer data) -> gboolean {
            static_cast<Turn*>(data)->action->request();
            return G_SOURCE_REMOVE;
        },
        &turn);
    ASSERT_TRUE(g_main_context_iteration(nullptr, FALSE));
    ASSERT_EQ(turn.actionRuns, 0);
    ASSERT_TRUE(action.pending());
    EXPECT_TRUE(g_main_context_iteration(nullptr, FALSE));
    EXPECT_EQ(turn.actionRuns, 1);
    EXPECT_EQ(turn.followUps, 1) << "the most urgent of them";
    EXPECT_FALSE(action.pending());
    ASSERT_TRUE(iterateMainContextUntil([&] { return turn.followUps == 2; }));
}

// An action may end another that is due in the same turn, or ask for itself again: the ended one
// never runs, and the new request runs in the next turn, without the loop waiting for it.
TEST(CoalescedIdleAction, AnActionThatEndsAnotherOrAsksAgainLeavesNothingDanglingOrLost) {
    int laterRuns = 0;
    auto later = std::make_unique<CoalescedIdleAction>([&] { ++laterRuns; });
    int firstRuns = 0;
    std::unique_ptr<CoalescedIdleAction> first;
    first = std::make_unique<CoalescedIdleAction>([&] {
        if (++firstRuns == 1) {
            later.reset();
            first->request();
        }
    });
    first->request();
    later->request();
    // One turn taken step by step, to see how long the loop would wait after it.
    GMainContext* context = g_main_context_default();
    ASSERT_TRUE(g_main_context_acquire(context));
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    EXPECT_EQ(firstRuns, 1);
    gint timeout = -1;
    std::vector<GPollFD> fds(64);
    const gint polled = g_main_context_query(context, priority, &timeout, fds.data(), static_cast<gint>(fds.size()));
    ASSERT_LE(polled, static_cast<gint>(fds.size()));
    EXPECT_EQ(timeout, 0) << "the loop would wait with an action due";
    if (g_main_context_check(context, priority, fds.data(), polled)) g_main_context_dispatch(context);
    g_main_context_release(context);

    g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(firstRuns, 2);
    anActionRequestedNowRan();
    EXPECT_EQ(laterRuns, 0);
    EXPECT_EQ(firstRuns, 2);
}

TEST(CoalescedIdleAction, WithAMinimumIntervalABurstRunsOnceAndTheNextRunWaitsForTheIntervalButIsNeverLost) {
    std::vector<Clock::time_point> runs;
    CoalescedIdleAction action([&] { runs.push_back(Clock::now()); }, 60ms);
    for (int i = 0; i < 5; ++i) action.request();
    EXPECT_TRUE(runs.empty()) << "never inside the request";
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs.size() == 1; }));

    // Requested right after the run: held back to the interval's end, then run once.
    action.request();
    action.request();
    EXPECT_TRUE(action.pending());
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs.size() == 2; }));
    EXPECT_GE(runs[1] - runs[0], 60ms);
    anActionHeldBackNowRan(60ms);
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_FALSE(action.pending());

    // After a quiet spell, a request runs again.
    action.request();
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs.size() == 3; }));
}

TEST(CoalescedIdleAction, APendingRunHeldByTheIntervalDiesWithItsOwner) {
    int runs = 0;
    auto action = std::make_unique<CoalescedIdleAction>([&] { ++runs; }, 10ms);
    action->request();
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs == 1; }));
    action->request();
    action.reset();
    anActionHeldBackNowRan(10ms);
    EXPECT_EQ(runs, 1);
}

}  // namespace
