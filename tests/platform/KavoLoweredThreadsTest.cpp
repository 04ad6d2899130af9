/*
 * Starts threads of lowered and of normal priority, then checks which of them KavoLoweredThreads
 * finds and what it reports after trying to raise them. Each helper thread sets its own
 * scheduling, publishes its kernel thread id and sleeps until its object is destroyed, so the ids
 * stay valid for the whole test. Whether raising succeeds depends on the rights of the process, so
 * the strict checks run only where those allow it.
 */
#include "platform/KavoLoweredThreads.hpp"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {
namespace {

// A thread that sets its own priority, as a library's background worker does, and waits until the
// test ends.
class LoweredThread {
public:
    LoweredThread(int niceness, int policy) {
        // On Linux both scheduling calls below, given 0, act on the calling thread alone, so they
        // have to run in here and not in the constructor.
        thread_ = std::thread([this, niceness, policy] {
            sched_param parameters{};
            (void)sched_setscheduler(0, policy, &parameters);
            (void)setpriority(PRIO_PROCESS, 0, niceness);
            std::unique_lock lock(mutex_);
            id_ = static_cast<pid_t>(syscall(SYS_gettid));
            changed_.notify_all();
            changed_.wait(lock, [this] { return ending_; });
        });
        std::unique_lock lock(mutex_);
        // Returns only once the id is published, which happens after the scheduling calls, so a
        // constructed object is already lowered.
        changed_.wait(lock, [this] { return id_ != 0; });
    }
    ~LoweredThread() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that the thread cannot miss it between testing the flag and
            // going to sleep; without the join, destroying a running std::thread would end the
            // program.
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    pid_t id() const { return id_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    pid_t id_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

bool contains(const std::vector<pid_t>& threads, pid_t thread) {
    return std::find(threads.begin(), threads.end(), thread) != threads.end();
}

TEST(KavoLoweredThreads, FindsTheThreadsBelowTheMainThreadAndRaisesThoseItMay) {
    LoweredThread batchAtTheWeakest(19, SCHED_BATCH);
    LoweredThread niced(5, SCHED_OTHER);
    // Niceness 0, so only the policy marks this thread as lowered.
    LoweredThread idlePolicy(0, SCHED_IDLE);
    LoweredThread normal(0, SCHED_OTHER);

    const auto lowered = KavoLoweredThreads::inThisProcess();
    EXPECT_TRUE(contains(lowered, batchAtTheWeakest.id()));
    EXPECT_TRUE(contains(lowered, niced.id()));
    EXPECT_TRUE(contains(lowered, idlePolicy.id()));
    EXPECT_FALSE(contains(lowered, normal.id()));
    // The main thread's id equals the process id.
    EXPECT_FALSE(contains(lowered, getpid()));

    const auto left = KavoLoweredThreads::restore(nullptr);
    const auto stillLowered = KavoLoweredThreads::inThisProcess();
    for (const auto thread : {batchAtTheWeakest.id(), niced.id(), idlePolicy.id()})
        EXPECT_EQ(contains(stillLowered, thread), contains(left, thread))
            << "thread " << thread << ": every thread not raised is reported, and only those";
    // Without the capability, raising a niceness takes a limit that allows it.
    rlimit niceLimit{};
    // The lowest niceness the limit allows is 20 minus its value: 20 allows 0, while 19 would stop
    // at 1.
    if (geteuid() == 0 || (getrlimit(RLIMIT_NICE, &niceLimit) == 0 && niceLimit.rlim_cur >= 20)) {
        EXPECT_TRUE(left.empty());
        // The 0 stands for the calling thread, here the one that runs the test.
        EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(batchAtTheWeakest.id())), getpriority(PRIO_PROCESS, 0));
        EXPECT_EQ(sched_getscheduler(batchAtTheWeakest.id()), sched_getscheduler(0));
    }
}

}  // namespace
}  // namespace vorn
