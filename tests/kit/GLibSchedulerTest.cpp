#include "kit/System/GLibScheduler.hpp"
#include "kit/System/MainThread.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Iterates the default main context until `done` holds or a generous deadline passes.
bool iterateUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return true;
}

// Runs the loop for a while so a timer that should not fire has had every chance to.
void iterateFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
}

TEST(GLibSchedulerTest, AfterFiresExactlyOnce) {
    vorn::GLibScheduler scheduler;
    int fired = 0;
    auto handle = scheduler.after(10ms, [&] { ++fired; });
    ASSERT_TRUE(iterateUntil([&] { return fired == 1; }));
    iterateFor(100ms);
    EXPECT_EQ(fired, 1);
    handle.cancel();  // cancelling a fired timer is harmless
}

TEST(GLibSchedulerTest, CancelledAndDroppedTimersNeverFire) {
    vorn::GLibScheduler scheduler;
    int cancelled = 0, dropped = 0, witness = 0;
    auto handle = scheduler.after(20ms, [&] { ++cancelled; });
    handle.cancel();
    EXPECT_FALSE(handle.active());
    { auto gone = scheduler.after(20ms, [&] { ++dropped; }); }
    auto later = scheduler.after(60ms, [&] { ++witness; });
    ASSERT_TRUE(iterateUntil([&] { return witness == 1; }));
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
    ASSERT_TRUE(iterateUntil([&] { return ticks == 3; }));
    iterateFor(100ms);
    EXPECT_EQ(ticks, 3);
}

TEST(GLibSchedulerTest, PostRunsOnTheNextIterationInOrder) {
    vorn::GLibScheduler scheduler;
    std::string order;
    scheduler.post([&] { order += "a"; });
    scheduler.post([&] { order += "b"; });
    EXPECT_EQ(order, "");
    ASSERT_TRUE(iterateUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, "ab");
}

TEST(GLibSchedulerTest, WorkerPostsRunOnTheMainLoopThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool ran = false;
    // The main loop is idle while the worker posts, so nothing may run the call on the worker.
    std::thread worker([&] { vorn::MainThread::post([&] { ranOn = std::this_thread::get_id(); ran = true; }); });
    worker.join();
    ASSERT_TRUE(iterateUntil([&] { return ran; }));
    EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
