#include "kit/System/VornLazyLibraries.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The fixture library (tests/fixtures/lazy), which this program calls only through its trampolines.
extern "C" {
struct lazy_fixture_pair {
    long first;
    double second;
};
struct lazy_fixture_triple {
    long a, b, c;
};
long lazy_fixture_add(long a, long b);
double lazy_fixture_scale(double value, float factor, int times);
void lazy_fixture_fill(lazy_fixture_pair* pair, long first, double second);
double lazy_fixture_sum(int count, ...);
double lazy_fixture_weigh(long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8, double d1, double d2,
                          double d3, double d4, double d5, double d6, double d7, double d8, double d9, double d10);
lazy_fixture_triple lazy_fixture_triple_of(long a, long b, long c);
struct lazy_fixture_integers {
    long values[10];
};
struct lazy_fixture_doubles {
    double values[8];
};
using lazy_fixture_vector = float __attribute__((vector_size(16)));
struct lazy_fixture_vectors {
    lazy_fixture_vector values[8];
};
lazy_fixture_integers lazy_fixture_echo_integers(long a0, long a1, long a2, long a3, long a4, long a5, long a6, long a7,
                                                 long a8, long a9);
lazy_fixture_doubles lazy_fixture_echo_doubles(double d0, double d1, double d2, double d3, double d4, double d5,
                                               double d6, double d7);
lazy_fixture_vectors lazy_fixture_echo_vectors(lazy_fixture_vector v0, lazy_fixture_vector v1, lazy_fixture_vector v2,
                                               lazy_fixture_vector v3, lazy_fixture_vector v4, lazy_fixture_vector v5,
                                               lazy_fixture_vector v6, lazy_fixture_vector v7);
// From a library found without lazy_hollow_answer, which this program never calls.
int lazy_hollow_other();
}

namespace vorn {
namespace {

constexpr const char* fixtureSoname = "libvornlazyfixture.so";

bool fixtureLoaded() {
    void* handle = dlopen(fixtureSoname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Each test runs in a process of its own, so each starts with the fixture not loaded.
TEST(VornLazyLibraries, TheFirstCallLoadsTheLibraryAndEveryKindOfArgumentPassesThrough) {
    ASSERT_FALSE(fixtureLoaded()) << "loaded before its first call";
    EXPECT_EQ(lazy_fixture_add(40, 2), 42);
    EXPECT_TRUE(fixtureLoaded());

    EXPECT_DOUBLE_EQ(lazy_fixture_scale(1.5, 2.0F, 3), 9.0);
    lazy_fixture_pair pair{};
    lazy_fixture_fill(&pair, -7, 0.25);
    EXPECT_EQ(pair.first, -7);
    EXPECT_DOUBLE_EQ(pair.second, 0.25);
    // Variadic: the caller's count of vector registers must reach the library untouched.
    EXPECT_DOUBLE_EQ(lazy_fixture_sum(4, 1L, 0.5, 2L, 0.25), 3.75);
    EXPECT_DOUBLE_EQ(lazy_fixture_weigh(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), 36 + 55);
    const auto triple = lazy_fixture_triple_of(1, 2, 3);
    EXPECT_EQ(triple.a + 10 * triple.b + 100 * triple.c, 321);
}

// Only a process's first call goes through the resolver (loading fills every slot), and the fixture's constructor,
// run by that load, overwrites every argument register: each of these calls is the first of its process, so an
// argument register the resolver does not keep, whole, arrives wrong. The structures come back through memory
// whose address is an argument too.
TEST(VornLazyLibraries, EveryIntegerArgumentReachesTheFunctionThroughTheFirstCall) {
    ASSERT_FALSE(fixtureLoaded());
    const auto echoed = lazy_fixture_echo_integers(11, -22, 33, -44, 55, -66, 77, -88, 99, -110);
    const long sent[] = {11, -22, 33, -44, 55, -66, 77, -88, 99, -110};
    for (std::size_t i = 0; i < std::size(sent); ++i) EXPECT_EQ(echoed.values[i], sent[i]) << "argument " << i;
}

TEST(VornLazyLibraries, EveryDoubleArgumentReachesTheFunctionThroughTheFirstCall) {
    ASSERT_FALSE(fixtureLoaded());
    const auto echoed = lazy_fixture_echo_doubles(0.5, -1.5, 2.5, -3.5, 4.5, -5.5, 6.5, -7.5);
    const double sent[] = {0.5, -1.5, 2.5, -3.5, 4.5, -5.5, 6.5, -7.5};
    for (std::size_t i = 0; i < std::size(sent); ++i) EXPECT_EQ(echoed.values[i], sent[i]) << "argument " << i;
}

// The upper lanes of a vector are the upper half of its register, which a double never shows.
TEST(VornLazyLibraries, EveryVectorArgumentReachesTheFunctionWholeThroughTheFirstCall) {
    ASSERT_FALSE(fixtureLoaded());
    lazy_fixture_vector sent[8];
    for (int i = 0; i < 8; ++i) sent[i] = lazy_fixture_vector{i + 0.125F, -(i + 0.25F), i + 0.5F, -(i + 0.75F)};
    const auto echoed =
        lazy_fixture_echo_vectors(sent[0], sent[1], sent[2], sent[3], sent[4], sent[5], sent[6], sent[7]);
    for (int i = 0; i < 8; ++i)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(echoed.values[i][lane], sent[i][lane]) << "argument " << i << ", lane " << lane;
}

// The first call of a function binds it; the second call of it goes straight through and must see the same
// arguments as the first.
TEST(VornLazyLibraries, EachFunctionBindsOnceAndKeepsWorking) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(lazy_fixture_sum(2, static_cast<long>(i), 0.5), i + 0.5);
        EXPECT_DOUBLE_EQ(lazy_fixture_scale(2.0, 0.5F, i), i);
    }
}

TEST(VornLazyLibraries, ThreadsCallingFirstAtOnceAllGetTheirAnswer) {
    ASSERT_FALSE(fixtureLoaded());
    constexpr int threads = 8;
    std::barrier start(threads);
    std::vector<long> sums(threads);
    std::vector<double> weights(threads);
    std::vector<std::thread> callers;
    for (int i = 0; i < threads; ++i)
        callers.emplace_back([&, i] {
            start.arrive_and_wait();
            sums[i] = lazy_fixture_add(i, 1000);
            weights[i] = lazy_fixture_weigh(i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        });
    for (auto& caller : callers) caller.join();
    for (int i = 0; i < threads; ++i) {
        EXPECT_EQ(sums[i], i + 1000) << "thread " << i;
        EXPECT_DOUBLE_EQ(weights[i], i + 10) << "thread " << i;
    }
}

TEST(VornLazyLibraries, LoadAllLoadsEveryLazilyBoundLibraryAheadOfItsFirstCall) {
    const auto sonames = VornLazyLibraries::sonames();
    EXPECT_NE(std::ranges::find(sonames, fixtureSoname), sonames.end());
    ASSERT_FALSE(fixtureLoaded());
    VornLazyLibraries::loadAll();
    EXPECT_TRUE(fixtureLoaded());
    EXPECT_EQ(lazy_fixture_add(1, 2), 3);
}

// As the loader binds a library a program lists: what counts is the functions the program calls, and a library
// found without one it never calls is used.
TEST(VornLazyLibraries, ALibraryLackingOnlyFunctionsTheProgramNeverCallsIsUsed) { EXPECT_EQ(lazy_hollow_other(), 7); }

// The number /proc gives for the system call `thread` is in, if it is in one.
std::optional<long> systemCallOf(pid_t thread) {
    std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    if (call >> number && number >= 0) return number;
    return std::nullopt;
}

// What /proc gives for a thread asleep on a futex: the kernel's number, which under an emulator (qemu-user) is the
// host's rather than this program's SYS_futex. Learnt from a thread put to sleep on one, as the hold puts a thread:
// just started, it may be in another call for a moment, but asleep it stays in the same one.
std::optional<long> futexWaitNumber() {
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
    std::atomic<pid_t> sleeper = 0;
    std::thread thread([&] {
        std::unique_lock lock(mutex);
        sleeper = gettid();
        woken.wait(lock, [&] { return wake; });
    });
    std::optional<long> number;
    int sameReadings = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sameReadings < 5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        if (sleeper == 0) continue;
        const auto reading = systemCallOf(sleeper);
        sameReadings = reading && reading == number ? sameReadings + 1 : 0;
        number = reading;
    }
    {
        const std::lock_guard lock(mutex);
        wake = true;
    }
    woken.notify_one();
    thread.join();
    return sameReadings == 5 ? number : std::nullopt;
}

// While this thread holds loading, another thread's first call waits rather than load the library; loadAll()
// loads it here and lets the other call go through. A worker that never waits fails the test, and still ends.
TEST(VornLazyLibraries, AnotherThreadsFirstCallWaitsWhileLoadingIsHeld) {
    ASSERT_FALSE(fixtureLoaded());
    const auto futexWait = futexWaitNumber();
    ASSERT_TRUE(futexWait) << "no thread asleep on a futex is seen in /proc/self/task/*/syscall";
    VornLazyLibraries::holdLoadingForThisThread();
    std::atomic<long> answer = 0;
    std::atomic<pid_t> workerThread = 0;
    std::thread worker([&] {
        workerThread = gettid();
        answer = lazy_fixture_add(20, 22);
    });
    // The worker either answers or sleeps in the kernel; only the hold puts it to sleep on its way.
    const auto asleepOnAFutex = [&] { return systemCallOf(workerThread) == futexWait; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (workerThread == 0 || (answer == 0 && !asleepOnAFutex() && std::chrono::steady_clock::now() < deadline))
        std::this_thread::yield();
    EXPECT_TRUE(answer != 0 || asleepOnAFutex()) << "the worker never reached the hold";
    EXPECT_FALSE(fixtureLoaded()) << "the other thread loaded the library while loading was held";
    EXPECT_EQ(answer, 0);

    VornLazyLibraries::loadAll();
    EXPECT_TRUE(fixtureLoaded());
    worker.join();
    EXPECT_EQ(answer, 42);
}

// Work that can wait, asked for on the thread that holds loading, runs there once loadAll() has loaded the libraries,
// in its order; on another thread, or once loading is let go, it runs at once; let go without loading, it is dropped.
TEST(VornLazyLibraries, WorkThatCanWaitForTheLibrariesRunsOnTheHoldingThreadAfterLoadAll) {
    ASSERT_FALSE(fixtureLoaded());
    VornLazyLibraries::holdLoadingForThisThread();
    std::vector<long> answers;
    VornLazyLibraries::whenLoadable([&] { answers.push_back(lazy_fixture_add(1, 2)); });
    VornLazyLibraries::whenLoadable([&] { answers.push_back(lazy_fixture_add(3, 4)); });
    std::thread([&] { VornLazyLibraries::whenLoadable([&] { answers.push_back(0); }); }).join();
    EXPECT_EQ(answers, std::vector<long>{0});
    EXPECT_FALSE(fixtureLoaded());

    VornLazyLibraries::loadAll();
    EXPECT_EQ(answers, (std::vector<long>{0, 3, 7}));
    VornLazyLibraries::whenLoadable([&] { answers.push_back(lazy_fixture_add(5, 6)); });
    EXPECT_EQ(answers.back(), 11);

    VornLazyLibraries::holdLoadingForThisThread();
    VornLazyLibraries::whenLoadable([&] { answers.push_back(-1); });
    VornLazyLibraries::letOtherThreadsLoad();
    VornLazyLibraries::loadAll();
    EXPECT_EQ(answers.back(), 11) << "work was run that loading let go of";
}

// The thread that holds loading loads only through loadAll(): a first call of its own, which may come inside a
// one-time set-up, stops the program, naming the function, even with a library that could be used.
TEST(VornLazyLibraries, TheThreadThatHoldsLoadingLoadsOnlyThroughLoadAll) {
#ifdef NDEBUG
    GTEST_SKIP() << "built without assertions";
#endif
    ASSERT_FALSE(fixtureLoaded());
    VornLazyLibraries::holdLoadingForThisThread();
    EXPECT_DEATH(lazy_fixture_add(1, 2),
                 "lazy_fixture_add in libvornlazyfixture.so was called first on the thread "
                 "that holds loading");
    EXPECT_FALSE(fixtureLoaded());
    VornLazyLibraries::loadAll();
    EXPECT_EQ(lazy_fixture_add(1, 2), 3);
}

}  // namespace
}  // namespace vorn
