#include "support/unit/MainLoopWait.hpp"

#include <glib.h>

#include <memory>

#include "kit/System/MainThread.hpp"

namespace vorn::test {

bool iterateMainContextUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A periodic wake-up lets the loop notice the deadline while no event arrives.
    guint tick = g_timeout_add(
        50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    // The answer is the last look's: a condition that held may change again once it was seen.
    bool finished = done();
    while (!finished && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
        finished = done();
    }
    g_source_remove(tick);
    return finished;
}

bool everyEarlierHopRan() {
    // Shared with the hop, which may run after a wait that gave up.
    auto ran = std::make_shared<bool>(false);
    MainThread::post([ran] { *ran = true; });
    return iterateMainContextUntil([&] { return *ran; });
}

void iterateMainContextFor(std::chrono::milliseconds span) {
    const auto start = std::chrono::steady_clock::now();
    iterateMainContextUntil([start, span] { return std::chrono::steady_clock::now() - start >= span; }, span * 2);
}

}  // namespace vorn::test
