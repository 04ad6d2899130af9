// A signal that asks the program to end, taken on the main loop ahead of the loop's other work.

#include <glib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <utility>

#include "app/App/KavoTerminationSignals.hpp"

using namespace vorn;

namespace {

gboolean countWorkAfterQuit(gpointer data) {
    auto& [quitRan, workAfterQuit] = *static_cast<std::pair<bool, int>*>(data);
    if (quitRan) ++workAfterQuit;
    return G_SOURCE_CONTINUE;
}

}  // namespace

// Work of the loop's usual priority is ready on every iteration, as input, the engine's messages and
// drawing are on a busy machine: the iteration that runs the quit runs none of it, so a loop told to
// end by the quit ends right after.
TEST(KavoTerminationSignals, TheQuitRunsInAnIterationOfItsOwn) {
    std::pair<bool, int> state{false, 0};
    KavoTerminationSignals signals([&state] { state.first = true; });
    const guint work = g_idle_add_full(G_PRIORITY_DEFAULT, countWorkAfterQuit, &state, nullptr);

    ASSERT_EQ(::raise(SIGTERM), 0);
    // Each iteration returns at once (the work is always ready) until GLib has seen the signal.
    const gint64 giveUp = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
    while (!state.first && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);

    ASSERT_TRUE(state.first) << "the signal never reached the loop";

    EXPECT_EQ(state.second, 0) << "work of the usual priority ran after the quit, in its iteration";
    g_source_remove(work);
}
