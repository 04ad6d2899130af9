/*
 * Keeps timers in a map under rising ids and runs them inside advance(), which steps the clock to
 * a timer's due time before calling it. One-shot, repeating and posted calls share the map: a post
 * is a timer due now with no interval. The lock is dropped around the call, so a running function
 * may add, post or cancel.
 */
#include "support/unit/ManualScheduler.hpp"

namespace vorn::test {

TimerHandle ManualScheduler::add(Duration delay, Duration interval, std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    uint64_t id = nextId_++;
    timers_[id] =
        Timer{clock_.monotonicNow() + delay, interval, std::make_shared<std::function<void()>>(std::move(fn))};
    // Erasing by id does nothing once a one-shot has run and left the map.
    return TimerHandle([this, id] {
        std::lock_guard lock(mutex_);
        timers_.erase(id);
    });
}

TimerHandle ManualScheduler::after(Duration delay, std::function<void()> fn) {
    return add(delay, Duration::zero(), std::move(fn));
}

TimerHandle ManualScheduler::every(Duration interval, std::function<void()> fn) {
    return add(interval, interval, std::move(fn));
}

void ManualScheduler::post(std::function<void()> fn) {
    // Posted calls are never cancelled, so they get no handle.
    std::lock_guard lock(mutex_);
    uint64_t id = nextId_++;
    timers_[id] =
        Timer{clock_.monotonicNow(), Duration::zero(), std::make_shared<std::function<void()>>(std::move(fn))};
}

void ManualScheduler::advance(Duration d) {
    const auto end = clock_.monotonicNow() + d;
    for (;;) {
        std::unique_lock lock(mutex_);
        auto next = timers_.end();
        // The strict comparison keeps the lowest id among equal due times, so calls due together
        // run in the order they were added.
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
        if (next == timers_.end()) break;
        const auto due = next->second.due;
        if (due > clock_.monotonicNow())
            clock_.advance(std::chrono::duration_cast<Duration>(due - clock_.monotonicNow()));
        // This copy keeps the function alive even if it cancels its own timer while running.
        auto fn = next->second.fn;
        // The next due time counts from the last one: with an interval of 10, advance(25) runs at
        // 10 and 20 and leaves 30.
        if (next->second.interval > Duration::zero())
            next->second.due += next->second.interval;
        else
            timers_.erase(next);
        lock.unlock();
        (*fn)();
    }
    if (end > clock_.monotonicNow()) clock_.advance(std::chrono::duration_cast<Duration>(end - clock_.monotonicNow()));
}

}  // namespace vorn::test
