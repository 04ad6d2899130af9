#include "kit/System/MainThread.hpp"

#include <glib.h>

namespace vorn {

void MainThread::post(std::function<void()> fn) {
    auto* boxed = new std::function<void()>(std::move(fn));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool MainThread::isCurrent() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace vorn
