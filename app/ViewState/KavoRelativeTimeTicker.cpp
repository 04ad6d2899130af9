#include "app/ViewState/KavoRelativeTimeTicker.hpp"

#include <algorithm>
#include <utility>

namespace vorn {

KavoRelativeTimeTicker::KavoRelativeTimeTicker(const Clock& clock, Scheduler& scheduler,
                                               std::function<std::optional<TimePoint>(TimePoint now)> refresh)
    : clock_(clock), scheduler_(scheduler), refresh_(std::move(refresh)) {}

void KavoRelativeTimeTicker::start() {
    if (started_) return;
    started_ = true;
    refreshNow();
    // A view shown for the first time is laid out after this: another look once it is.
    expectChangeAt(clock_.now());
}

void KavoRelativeTimeTicker::stop() {
    started_ = false;
    timer_.cancel();
}

void KavoRelativeTimeTicker::refreshNow() {
    if (!started_) return;
    if (const auto next = refresh_(clock_.now())) expectChangeAt(*next);
}

void KavoRelativeTimeTicker::expectChangeAt(TimePoint at) {
    if (!started_) return;
    // A wall clock set back or forward is caught up with within a minute.
    const auto wait = std::clamp<Scheduler::Duration>(std::chrono::ceil<Scheduler::Duration>(at - clock_.now()),
                                                      shortestWait, longestWait);
    const auto due = clock_.monotonicNow() + wait;
    if (timer_.active() && due_ <= due) return;
    due_ = due;
    timer_ = scheduler_.after(wait, [this] { pass(); });
}

void KavoRelativeTimeTicker::pass() {
    // The handle of the timer that runs now is spent; the next pass gets a new one.
    timer_ = TimerHandle();
    refreshNow();
}

}  // namespace vorn
