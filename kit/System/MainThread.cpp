#include "kit/System/MainThread.hpp"

#include <glib.h>

namespace vorn {

void MainThread::post(std::function<void()> fn) {
    // Always queued: g_main_context_invoke would run `fn` at once on a thread that can acquire
    // the context, which breaks both the "next iteration" promise and the hop off a worker.
    auto* boxed = new std::function<void()>(std::move(fn));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void MainThread::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    auto* boxed = new std::function<void()>(std::move(fn));
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool MainThread::isCurrent() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace vorn
