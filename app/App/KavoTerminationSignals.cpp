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
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        if (!ignoredAtStart(signal)) sources_.push_back(g_unix_signal_add(signal, quitRequested, &quit_));
}

KavoTerminationSignals::~KavoTerminationSignals() {
    for (const auto source : sources_) g_source_remove(source);
}

}  // namespace vorn
