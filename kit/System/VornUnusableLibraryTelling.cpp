#include "kit/System/VornUnusableLibraryTelling.hpp"

#include <glib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "kit/System/Cancellation.hpp"
#include "kit/System/MainThread.hpp"

namespace {

[[noreturn]] void end() {
    std::fflush(nullptr);
    std::_Exit(vorn::VornLazyLibraries::exitStatus);
}

// The main thread's, but for whether there is a teller, which other threads ask.
struct Telling {
    vorn::VornUnusableLibraryTelling::Teller teller;
    std::atomic<bool> canTell = false;
    bool started = false;
    bool closed = false;
};

Telling& telling() {
    static Telling state;
    return state;
}

// On the main thread. A call into an unusable library made while the user is being told waits here as
// well, in a loop of its own, until they have been.
[[noreturn]] void tellAndEnd(const vorn::VornLazyLibraries::Unusable& library) {
    auto& state = telling();
    if (!state.started && state.teller) {
        state.started = true;
        state.teller(library, [&state] { state.closed = true; });
    }
    while (state.started && !state.closed) g_main_context_iteration(nullptr, TRUE);
    end();
}

// A thread other than the main one: the main thread tells the user and ends the program. A worker
// stopped meanwhile is one the main thread waits for, so it ends the program itself.
[[noreturn]] void waitForTheEnd() {
    const auto* stop = vorn::Cancellation::stopOfCurrentWorker();
    if (!stop)
        for (;;) pause();
    pollfd cancelled{.fd = stop->pollDescriptor(), .events = POLLIN, .revents = 0};
    while (!stop->isCancelled()) poll(&cancelled, cancelled.fd < 0 ? 0 : 1, cancelled.fd < 0 ? 50 : -1);
    end();
}

}  // namespace

namespace vorn {

void VornUnusableLibraryTelling::tellThrough(Teller teller) {
    telling().canTell = static_cast<bool>(teller);
    telling().teller = std::move(teller);
}

// A worker meets an unusable library only where it may load one before the main thread has: the application
// holds loading until the main thread has loaded them all outside any one-time set-up, and ends at once on a
// worker's fault after its teardown has let go, so a worker that waits here holds nothing the main thread needs.
void VornUnusableLibraryTelling::cannotGoOn(const Unusable& library) {
    if (MainThread::isCurrent()) tellAndEnd(library);
    if (!telling().canTell) end();
    MainThread::post([library] { tellAndEnd(library); });
    waitForTheEnd();
}

}  // namespace vorn
