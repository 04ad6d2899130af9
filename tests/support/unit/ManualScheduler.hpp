#pragma once

#include "kit/System/Scheduler.hpp"
#include "support/unit/ManualClock.hpp"

#include <map>
#include <memory>
#include <mutex>

namespace vorn::test {

// Runs timers when the test advances time, in due order, moving the clock with them. A call may be posted from any
// thread, as a store's writer posts what it heard.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(ManualClock& clock) : clock_(clock) {}

    TimerHandle after(Duration delay, std::function<void()> fn) override;
    TimerHandle every(Duration interval, std::function<void()> fn) override;
    void post(std::function<void()> fn) override;

    // Runs everything posted and every timer due within `d`, advancing the clock.
    void advance(Duration d);
    // Runs posted calls only.
    void runPending() { advance(Duration::zero()); }
    size_t pendingTimers() const { return timers_.size(); }

private:
    struct Timer {
        std::chrono::steady_clock::time_point due;
        Duration interval;  // zero for one-shot
        std::shared_ptr<std::function<void()>> fn;
    };
    TimerHandle add(Duration delay, Duration interval, std::function<void()> fn);

    ManualClock& clock_;
    std::mutex mutex_;  // held while the timers change, never while one runs
    uint64_t nextId_ = 1;
    std::map<uint64_t, Timer> timers_;
};

}  // namespace vorn::test
