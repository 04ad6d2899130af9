#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/App/KavoMallocArenas.hpp"
#include "support/unit/TestPaths.hpp"

using namespace vorn;

namespace {

// The heaps a fresh process keeps after six of its threads allocated at once, with the measure taken
// before them or not.
int heapsAfterThreads(bool shared) {
    const std::string program = test::builtProgram("vorn_malloc_arenas_probe").string();
    const char* argv[] = {program.c_str(), shared ? "shared" : "own", nullptr};
    char* output = nullptr;
    int status = 0;
    EXPECT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &output,
                             nullptr, &status, nullptr));
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr));
    const int heaps = output ? std::atoi(output) : 0;
    g_free(output);
    return heaps;
}

TEST(KavoMallocArenas, ThreadsStartedAfterItShareTheLimitedHeaps) {
    EXPECT_GT(heapsAfterThreads(false), KavoMallocArenas::arenaLimit) << "without it, threads take heaps of their own";
    EXPECT_LE(heapsAfterThreads(true), KavoMallocArenas::arenaLimit);
}

}  // namespace
