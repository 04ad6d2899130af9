/*
 * Spaces out runs of an action by keeping at most one GLib source, whose id doubles as the pending
 * flag. request() arms the source and run() clears the id and stamps the time. The source holds a
 * bare pointer to this object, so the destructor has to remove it.
 */
#include "kit/System/PacedAction.hpp"

#include <glib.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

PacedAction::PacedAction(std::chrono::milliseconds interval, std::function<void()> action)
    : interval_(interval), action_(std::move(action)) {}

PacedAction::~PacedAction() {
    if (sourceID_) g_source_remove(sourceID_);
}

void PacedAction::request() {
    if (sourceID_) return;
    // Rounded up so the timer is not set short of the interval: 0.4 ms left becomes 1 ms, not 0.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(lastRun_ + interval_ - std::chrono::steady_clock::now());
    const auto trampoline = [](gpointer data) -> gboolean {
        static_cast<PacedAction*>(data)->run();
        return G_SOURCE_REMOVE;
    };
    // Before GTK's layout and paint, like every other update of what the user sees.
    if (wait.count() <= 0)
        sourceID_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, trampoline, this, nullptr);
    else
        sourceID_ =
            g_timeout_add_full(G_PRIORITY_HIGH_IDLE, static_cast<guint>(wait.count()), trampoline, this, nullptr);
}

void PacedAction::run() {
    // Cleared before the action runs, so a request made inside the action arms a new source
    // instead of being ignored.
    sourceID_ = 0;
    lastRun_ = std::chrono::steady_clock::now();
    ExceptionBarrier::run("paced-action", action_);
}

}  // namespace vorn
