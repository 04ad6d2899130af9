#include "app/App/KavoTerminationSignals.hpp"

#include <glib-unix.h>

#include <csignal>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

gboolean quitRequested(gpointer data) {
    ExceptionBarrier::run("termination-signal", [data] { (*static_cast<std::function<void()>*>(data))(); });
    return G_SOURCE_CONTINUE;
}

}  // namespace

KavoTerminationSignals::KavoTerminationSignals(std::function<void()> quit) : quit_(std::move(quit)) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sources_.push_back(g_unix_signal_add(signal, quitRequested, &quit_));
}

KavoTerminationSignals::~KavoTerminationSignals() {
    for (const auto source : sources_) g_source_remove(source);
}

}  // namespace vorn
