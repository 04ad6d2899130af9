/*
 * Turns GLib timeout sources into cancellable timers and passes posted work on to MainThread. Both
 * timer kinds go through addTimer, whose heap state belongs to the GLib source and is deleted by
 * its destroy notification.
 */
#include "kit/System/GLibScheduler.hpp"

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"

#include <glib.h>

namespace vorn {
namespace {

struct TimerState {
    std::function<void()> fn;
    bool repeating;
};

guint addTimer(Scheduler::Duration d, std::function<void()> fn, bool repeating) {
    auto* state = new TimerState{std::move(fn), repeating};
    return g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(d.count()),
        [](gpointer data) -> gboolean {
            auto* s = static_cast<TimerState*>(data);
            bool again = s->repeating;
            // A repeating timer keeps its schedule after a callback that threw.
            ExceptionBarrier::run("scheduler", s->fn);
            return again ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        state, [](gpointer data) { delete static_cast<TimerState*>(data); });
}

}  // namespace

TimerHandle GLibScheduler::after(Duration delay, std::function<void()> fn) {
    // Shared by the callback and the cancel function. Once the timer has fired, GLib drops the
    // source itself, and removing its id again would log a critical warning. The flag is set
    // before fn runs, so cancelling from inside fn does nothing.
    auto fired = std::make_shared<bool>(false);
    guint id = addTimer(
        delay,
        [fn = std::move(fn), fired] {
            *fired = true;
            fn();
        },
        false);
    return TimerHandle([id, fired] {
        if (!*fired) g_source_remove(id);
    });
}

TimerHandle GLibScheduler::every(Duration interval, std::function<void()> fn) {
    guint id = addTimer(interval, std::move(fn), true);
    return TimerHandle([id] { g_source_remove(id); });
}

void GLibScheduler::post(std::function<void()> fn) { MainThread::post(std::move(fn)); }

}  // namespace vorn
