#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "kit/System/Cancellation.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/Scheduler.hpp"

namespace vorn {

// An engine call that the pool can give up on while the engine still works on it.
class KavoAbandonable {
public:
    virtual ~KavoAbandonable() = default;
    // Tells the engine to drop the work; the caller hears that the page went away.
    virtual void abandon() = 0;
};

// Races an engine answer against a time-out and against the page going away: whichever comes
// first completes the caller, exactly once; the engine is then told through the cancellation to
// drop its work and its late answer. The engine's callback keeps the race alive; the timer and
// the pool hold it weakly.
template <typename Result>
class KavoOneShot final : public KavoAbandonable {
public:
    using Completion = std::function<void(Result)>;

    static std::shared_ptr<KavoOneShot> start(Scheduler& scheduler, double timeoutSeconds, Result timedOut,
                                              Result abandoned, Completion completion) {
        auto race = std::shared_ptr<KavoOneShot>(new KavoOneShot(std::move(abandoned), std::move(completion)));
        auto delay = std::chrono::duration_cast<Scheduler::Duration>(std::chrono::duration<double>(timeoutSeconds));
        std::weak_ptr<KavoOneShot> weak = race;
        race->timer_ = scheduler.after(delay, [weak, timedOut = std::move(timedOut)] {
            if (auto self = weak.lock()) self->finish(timedOut);
        });
        return race;
    }

    // For the engine call; cancelled once the race is decided.
    const Cancellation& cancellation() const { return cancellation_; }
    bool finished() const { return finished_; }

    void finish(Result result) {
        if (!decide()) return;
        auto completion = std::move(completion_);
        completion(std::move(result));
    }

    // Answers on a later main-loop turn: the pool abandons calls in the middle of its own work.
    void abandon() override {
        if (!decide()) return;
        MainThread::post([completion = std::move(completion_), result = std::move(abandoned_)] { completion(result); });
    }

private:
    KavoOneShot(Result abandoned, Completion completion)
        : completion_(std::move(completion)), abandoned_(std::move(abandoned)) {}

    // True for the first outcome only; stops the timer and the engine.
    bool decide() {
        if (std::exchange(finished_, true)) return false;
        timer_.cancel();
        cancellation_.cancel();
        return true;
    }

    Completion completion_;
    Result abandoned_;
    Cancellation cancellation_;
    TimerHandle timer_;
    bool finished_ = false;
};

}  // namespace vorn
