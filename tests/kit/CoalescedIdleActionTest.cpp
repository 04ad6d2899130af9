#include "kit/System/CoalescedIdleAction.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vorn::CoalescedIdleAction;
using vorn::test::iterateMainContextFor;
using vorn::test::iterateMainContextUntil;
using Clock = std::chrono::steady_clock;

TEST(CoalescedIdleAction, RequestsBeforeItRunsBecomeOneRunAndAPendingOneDiesWithItsOwner) {
    int runs = 0;
    CoalescedIdleAction action([&] { ++runs; });
    action.request();
    action.request();
    EXPECT_TRUE(action.pending());
    EXPECT_EQ(runs, 0) << "never inside the request";
    ASSERT_TRUE(iterateMainContextUntil([&] { return runs == 1; }));
    iterateMainContextFor(20ms);  // and only once
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action.pending());
    action.request();
    EXPECT_TRUE(iterateMainContextUntil([&] { return runs == 2; }));

    int orphanRuns = 0;
    auto owner = std::make_unique<CoalescedIdleAction>([&] { ++orphanRuns; });
    owner->request();
    owner.reset();
    iterateMainContextFor(20ms);
    EXPECT_EQ(orphanRuns, 0);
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
    iterateMainContextFor(100ms);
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
    iterateMainContextFor(40ms);
    EXPECT_EQ(runs, 1);
}

}  // namespace
