#include "kit/System/GLibScheduler.hpp"
#include "kit/System/MainThread.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

using vorn::test::iterateMainContextUntil;

TEST(GLibSchedulerTest, AfterFiresExactlyOnce) {
    vorn::GLibScheduler scheduler;
    int fired = 0;
    auto handle = scheduler.after(10ms, [&] { ++fired; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return fired == 1; }));
    // A timer of the same span set now fires after a second firing of the first would have.
    bool later = false;
    auto witness = scheduler.after(10ms, [&] { later = true; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return later; }));
    EXPECT_EQ(fired, 1);
    handle.cancel();  // cancelling a fired timer is harmless
}

TEST(GLibSchedulerTest, CancelledAndDroppedTimersNeverFire) {
    vorn::GLibScheduler scheduler;
    int cancelled = 0, dropped = 0, witness = 0;
    auto handle = scheduler.after(20ms, [&] { ++cancelled; });
    handle.cancel();
    EXPECT_FALSE(handle.active());
    {
        auto gone = scheduler.after(20ms, [&] { ++dropped; });
    }
    auto later = scheduler.after(60ms, [&] { ++witness; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return witness == 1; }));
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(dropped, 0);
}

TEST(GLibSchedulerTest, EveryRepeatsUntilCancelledEvenFromItsOwnCallback) {
    vorn::GLibScheduler scheduler;
    int ticks = 0;
    vorn::TimerHandle handle;
    handle = scheduler.every(5ms, [&] {
        if (++ticks == 3) handle.cancel();
    });
    ASSERT_TRUE(iterateMainContextUntil([&] { return ticks == 3; }));
    // A timer of the period set now fires after a fourth tick would have.
    bool later = false;
    auto witness = scheduler.after(5ms, [&] { later = true; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return later; }));
    EXPECT_EQ(ticks, 3);
}

TEST(GLibSchedulerTest, PostRunsOnTheNextIterationInOrder) {
    vorn::GLibScheduler scheduler;
    std::string order;
    scheduler.post([&] { order += "a"; });
    scheduler.post([&] { order += "b"; });
    EXPECT_EQ(order, "");
    ASSERT_TRUE(iterateMainContextUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, "ab");
}

TEST(GLibSchedulerTest, WorkerPostsRunOnTheMainLoopThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool ran = false;
    // The main loop is idle while the worker posts, so nothing may run the call on the worker.
    std::thread worker([&] {
        vorn::MainThread::post([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    worker.join();
    ASSERT_TRUE(iterateMainContextUntil([&] { return ran; }));
    EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
