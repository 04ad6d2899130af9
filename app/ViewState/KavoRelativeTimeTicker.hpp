#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"

namespace vorn {

// One timer for the relative times that a view shows ("5 sec. ago"): each pass asks the view to
// rewrite the times that went stale and to tell when the next of them changes, and the next pass
// comes then, at most once a second and at least once a minute, so the times in the first minute
// move by the second and later ones by the minute.
class KavoRelativeTimeTicker {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::chrono::seconds shortestWait{1};
    static constexpr std::chrono::seconds longestWait{60};

    // `refresh` rewrites what is stale at the given moment and gives the moment the next shown
    // time changes, none when no time is shown.
    KavoRelativeTimeTicker(const Clock& clock, Scheduler& scheduler,
                           std::function<std::optional<TimePoint>(TimePoint now)> refresh);

    // While started, the view is on the screen and its times are kept current.
    void start();
    void stop();
    // A pass now, as after the view scrolled other times into sight.
    void refreshNow();
    // A time shown from now on changes at `at`: the next pass comes no later than that.
    void expectChangeAt(TimePoint at);

private:
    void pass();

    const Clock& clock_;
    Scheduler& scheduler_;
    std::function<std::optional<TimePoint>(TimePoint)> refresh_;
    bool started_ = false;
    TimerHandle timer_;
    std::chrono::steady_clock::time_point due_;
};

}  // namespace vorn
