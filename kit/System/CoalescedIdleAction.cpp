#include "kit/System/CoalescedIdleAction.hpp"

#include <glib.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

CoalescedIdleAction::CoalescedIdleAction(std::function<void()> action) : action_(std::move(action)) {}

CoalescedIdleAction::~CoalescedIdleAction() {
    if (sourceID_) g_source_remove(sourceID_);
}

void CoalescedIdleAction::request() {
    if (sourceID_) return;
    // High idle priority runs before GTK's layout and paint, so busy pages never starve it.
    sourceID_ = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer data) -> gboolean {
            auto* self = static_cast<CoalescedIdleAction*>(data);
            self->sourceID_ = 0;
            ExceptionBarrier::run("idle-action", self->action_);
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

}  // namespace vorn
