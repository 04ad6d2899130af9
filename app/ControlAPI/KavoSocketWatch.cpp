/*
 * Ties a descriptor to a callback through a GLib source on the default main context. The source
 * holds a bare pointer to the watch, so the destructor has to detach it.
 */
#include "app/ControlAPI/KavoSocketWatch.hpp"

#include "kit/System/ExceptionBarrier.hpp"

#include <glib-unix.h>

namespace vorn {

KavoSocketWatch::KavoSocketWatch(int fd, GIOCondition condition, std::function<void()> ready)
    : ready_(std::move(ready)),
      source_(g_unix_fd_source_new(fd, static_cast<GIOCondition>(condition | G_IO_HUP | G_IO_ERR))) {
    g_source_set_callback(source_, G_SOURCE_FUNC(&KavoSocketWatch::dispatch), this, nullptr);
    g_source_attach(source_, nullptr);
}

KavoSocketWatch::~KavoSocketWatch() {
    // Destroying detaches the source, so no later dispatch sees a dead watch; the unref then gives
    // up the reference from its creation.
    g_source_destroy(source_);
    g_source_unref(source_);
}

gboolean KavoSocketWatch::dispatch(gint, GIOCondition, gpointer self) {
    // A copy, because the callback may destroy the watch that holds it.
    const auto ready = static_cast<KavoSocketWatch*>(self)->ready_;
    ExceptionBarrier::run("control-api socket", ready);
    // The watch may be gone by now, so its members must not be touched here. Continuing does not
    // revive a source that was destroyed during the callback.
    return G_SOURCE_CONTINUE;
}

}  // namespace vorn
