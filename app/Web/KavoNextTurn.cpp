/*
 * Moves the task to the heap for a GLib idle source, which runs it once; the destroy notify then
 * frees it.
 */
#include "app/Web/KavoNextTurn.hpp"

#include <glib.h>

namespace vorn {

void KavoNextTurn::post(std::function<void()> task) {
    auto* boxed = new std::function<void()>(std::move(task));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace vorn
