#include "kit/System/CoalescedIdleAction.hpp"

#include <glib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

// The actions due, run by one source from its prepare step: GLib prepares every source at the
// start of each turn, most urgent first. This one comes first, so whatever an action attaches or
// wakes is prepared in the same pass and, when ready, dispatched in that turn.
class CoalescedIdleActions {
public:
    static void add(CoalescedIdleAction* action) {
        attach();
        waiting().push_back(action);
    }
    static void forget(CoalescedIdleAction* action) {
        std::ranges::replace(waiting(), action, nullptr);
        std::ranges::replace(running(), action, nullptr);
    }

private:
    // Never destroyed: an action may outlive static destruction.
    static std::vector<CoalescedIdleAction*>& waiting() {
        static auto* actions = new std::vector<CoalescedIdleAction*>;
        return *actions;
    }
    // Those taken for this turn: an action may end another one or ask for itself again.
    static std::vector<CoalescedIdleAction*>& running() {
        static auto* actions = new std::vector<CoalescedIdleAction*>;
        return *actions;
    }
    static void attach() {
        [[maybe_unused]] static GSource* source = [] {
            static GSourceFuncs funcs{&CoalescedIdleActions::prepare, nullptr, nullptr, nullptr, nullptr, nullptr};
            GSource* created = g_source_new(&funcs, sizeof(GSource));
            g_source_set_priority(created, G_MININT);
            g_source_set_name(created, "[vorn] coalesced idle actions");
            g_source_attach(created, nullptr);
            return created;
        }();
    }
    static gboolean prepare(GSource*, gint* timeout) {
        running().swap(waiting());
        for (std::size_t i = 0; i < running().size(); ++i)
            if (auto* action = std::exchange(running()[i], nullptr)) action->run();
        running().clear();
        // Asked for again while running: the next turn comes at once.
        *timeout = waiting().empty() ? -1 : 0;
        return FALSE;
    }
};

CoalescedIdleAction::CoalescedIdleAction(std::function<void()> action, std::chrono::milliseconds minimumInterval)
    : action_(std::move(action)), minimumInterval_(minimumInterval) {}

CoalescedIdleAction::~CoalescedIdleAction() {
    if (due_) CoalescedIdleActions::forget(this);
    if (timerID_) g_source_remove(timerID_);
}

void CoalescedIdleAction::request() {
    if (pending()) return;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(lastRun_ + minimumInterval_ - std::chrono::steady_clock::now());
    if (wait.count() <= 0) {
        due_ = true;
        CoalescedIdleActions::add(this);
        return;
    }
    timerID_ = g_timeout_add_full(
        G_PRIORITY_HIGH_IDLE, static_cast<guint>(wait.count()),
        [](gpointer data) -> gboolean {
            auto* self = static_cast<CoalescedIdleAction*>(data);
            self->timerID_ = 0;
            self->run();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void CoalescedIdleAction::run() {
    due_ = false;
    lastRun_ = std::chrono::steady_clock::now();
    ExceptionBarrier::run("idle-action", action_);
}

}  // namespace vorn
