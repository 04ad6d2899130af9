#include "kit/System/CoalescedIdleAction.hpp"

#include <glib.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

CoalescedIdleAction::CoalescedIdleAction(std::function<void()> action, std::chrono::milliseconds minimumInterval)
    : action_(std::move(action)), minimumInterval_(minimumInterval) {}

CoalescedIdleAction::~CoalescedIdleAction() {
    if (sourceID_) g_source_remove(sourceID_);
}

void CoalescedIdleAction::request() {
    if (sourceID_) return;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(lastRun_ + minimumInterval_ - std::chrono::steady_clock::now());
    const auto trampoline = [](gpointer data) -> gboolean {
        static_cast<CoalescedIdleAction*>(data)->run();
        return G_SOURCE_REMOVE;
    };
    // High idle priority runs before GTK's layout and paint, so busy pages never starve it.
    if (wait.count() <= 0)
        sourceID_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, trampoline, this, nullptr);
    else
        sourceID_ =
            g_timeout_add_full(G_PRIORITY_HIGH_IDLE, static_cast<guint>(wait.count()), trampoline, this, nullptr);
}

void CoalescedIdleAction::run() {
    sourceID_ = 0;
    lastRun_ = std::chrono::steady_clock::now();
    ExceptionBarrier::run("idle-action", action_);
}

}  // namespace vorn
