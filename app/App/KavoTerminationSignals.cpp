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

bool ignoredAtStart(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

KavoTerminationSignals::KavoTerminationSignals(std::function<void()> quit) : quit_(std::move(quit)) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (ignoredAtStart(signal)) continue;
        // Above input, the engine's messages and drawing, which are all ready at once on a busy
        // machine: a source of their priority would have them dispatched in the same iteration
        // after the quit, holding up the end of the loop.
        GSource* source = g_unix_signal_source_new(signal);
        g_source_set_priority(source, G_PRIORITY_HIGH);
        g_source_set_callback(source, quitRequested, &quit_, nullptr);
        sources_.push_back(g_source_attach(source, nullptr));
        g_source_unref(source);
    }
}

KavoTerminationSignals::~KavoTerminationSignals() {
    for (const auto source : sources_) g_source_remove(source);
}

}  // namespace vorn
