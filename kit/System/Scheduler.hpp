#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace vorn {

// A pending timer; destroying or cancelling it stops the timer.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    TimerHandle(TimerHandle&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    void cancel() {
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// Timers and deferred calls on the main loop, injected so tests drive time by hand.
class Scheduler {
public:
    using Duration = std::chrono::milliseconds;
    virtual ~Scheduler() = default;
    // Runs `fn` once after `delay`.
    [[nodiscard]] virtual TimerHandle after(Duration delay, std::function<void()> fn) = 0;
    // Runs `fn` every `interval` until the handle goes.
    [[nodiscard]] virtual TimerHandle every(Duration interval, std::function<void()> fn) = 0;
    // Runs `fn` on the next main-loop iteration.
    virtual void post(std::function<void()> fn) = 0;
};

}  // namespace vorn
