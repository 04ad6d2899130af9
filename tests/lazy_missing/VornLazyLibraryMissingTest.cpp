#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "kit/System/BackgroundWork.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/VornLazyLibraries.hpp"
#include "kit/System/VornUnusableLibraryTelling.hpp"

// From libraries built beside the tests (tests/fixtures/lazy): one where the loader does not look, and one the
// loader finds that lacks this function.
extern "C" int lazy_missing_answer();
extern "C" int lazy_hollow_answer();
extern "C" int lazy_hollow_other();

namespace vorn {
namespace {

// Says on standard error which library it was told of and on which thread.
void tellOnStandardError() {
    VornUnusableLibraryTelling::tellThrough(
        [](const VornLazyLibraries::Unusable& library, std::function<void()> closed) {
            std::fprintf(stderr, "told of %s on the %s thread\n", library.soname.c_str(),
                         MainThread::isCurrent() ? "main" : "wrong");
            closed();
        });
}

// `started` is set once the worker runs the call.
void callOnAWorker(int (*function)(), std::atomic<bool>* started = nullptr) {
    if (!BackgroundWork::start([function, started] {
            if (started) *started = true;
            std::printf("%d\n", function());
        }))
        std::abort();
}

// Without anyone to tell, a call into a library that cannot be used ends the program with the loader's status,
// naming the library, and the function where it is the function that is missing: at the library's load, so a call
// of a function it has ends the program too, before any call can meet the missing one.
TEST(VornLazyLibraries, ALibraryThatCannotBeUsedEndsTheProgramWithTheLoadersStatusNamingIt) {
    EXPECT_EXIT(lazy_missing_answer(), testing::ExitedWithCode(VornLazyLibraries::exitStatus),
                "cannot load the library libvornlazymissing.so");
    for (auto* function : {&lazy_hollow_answer, &lazy_hollow_other})
        EXPECT_EXIT(function(), testing::ExitedWithCode(VornLazyLibraries::exitStatus),
                    "cannot find the function lazy_hollow_answer in libvornlazyhollow.so");
}

// A worker's call is told of on the main thread, and the program ends once it has been; the worker never
// goes on with the call.
TEST(VornLazyLibraries, AWorkersCallIsToldOfOnTheMainThread) {
    for (auto* function : {&lazy_missing_answer, &lazy_hollow_answer})
        EXPECT_EXIT(
            {
                tellOnStandardError();
                callOnAWorker(function);
                for (;;) g_main_context_iteration(nullptr, TRUE);
            },
            testing::ExitedWithCode(VornLazyLibraries::exitStatus), "told of libvornlazy[a-z]*.so on the main thread");
}

// A main thread that stops the workers instead of telling (the application's end) is not kept waiting by the
// one that found the library unusable: that worker ends the program.
TEST(VornLazyLibraries, AWorkerStoppedWhileItWaitsToBeToldOfEndsTheProgram) {
    EXPECT_EXIT(
        {
            tellOnStandardError();
            std::atomic<bool> started = false;
            callOnAWorker(&lazy_hollow_answer, &started);
            while (!started) std::this_thread::yield();
            BackgroundWork::stopAll();
            std::exit(0);
        },
        testing::ExitedWithCode(VornLazyLibraries::exitStatus), "cannot find the function lazy_hollow_answer");
}

}  // namespace
}  // namespace vorn
