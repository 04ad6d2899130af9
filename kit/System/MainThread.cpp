#include "kit/System/MainThread.hpp"

#include <glib.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

using Posted = std::function<void()>;

gboolean runPosted(gpointer data) {
    ExceptionBarrier::run("main-thread", *static_cast<Posted*>(data));
    return G_SOURCE_REMOVE;
}

void deletePosted(gpointer data) { delete static_cast<Posted*>(data); }

}  // namespace

void MainThread::post(std::function<void()> fn) {
    // Always queued: g_main_context_invoke would run `fn` at once on a thread that can acquire
    // the context, which breaks both the "next iteration" promise and the hop off a worker.
    g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new Posted(std::move(fn)), deletePosted);
}

void MainThread::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), runPosted, new Posted(std::move(fn)),
                       deletePosted);
}

bool MainThread::isCurrent() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace vorn
