#include "kit/System/CoalescedIdleAction.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;
using vorn::CoalescedIdleAction;
using vorn::test::iterateMainContextFor;
using vorn::test::iterateMainContextUntil;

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

}  // namespace
