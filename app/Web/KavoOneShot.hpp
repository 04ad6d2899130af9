#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "kit/System/Scheduler.hpp"

namespace vorn {

// Races an engine answer against a time-out: whichever comes first completes the caller, the
// other is dropped. The engine's callback keeps the race alive; the timer holds it weakly.
template <typename Result>
class KavoOneShot : public std::enable_shared_from_this<KavoOneShot<Result>> {
public:
    using Completion = std::function<void(Result)>;

    static std::shared_ptr<KavoOneShot> start(Scheduler& scheduler, double timeoutSeconds,
                                              std::function<Result()> timedOut, Completion completion) {
        auto race = std::shared_ptr<KavoOneShot>(new KavoOneShot(std::move(completion)));
        auto delay = std::chrono::duration_cast<Scheduler::Duration>(std::chrono::duration<double>(timeoutSeconds));
        std::weak_ptr<KavoOneShot> weak = race;
        race->timer_ = scheduler.after(delay, [weak, timedOut = std::move(timedOut)] {
            if (auto self = weak.lock()) self->finish(timedOut());
        });
        return race;
    }

    bool finished() const { return finished_; }

    void finish(Result result) {
        if (std::exchange(finished_, true)) return;
        timer_.cancel();
        auto completion = std::move(completion_);
        completion(std::move(result));
    }

private:
    explicit KavoOneShot(Completion completion) : completion_(std::move(completion)) {}

    Completion completion_;
    TimerHandle timer_;
    bool finished_ = false;
};

}  // namespace vorn
