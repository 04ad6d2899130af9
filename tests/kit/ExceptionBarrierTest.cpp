/*
 * Throws exceptions out of callbacks run by the main loop and checks that the barrier logs what
 * escaped while the loop goes on. Each fixture test points the barrier's shared logger at its own
 * log, schedules callbacks, turns the main context until a flag or counter changes, and then
 * compares the logged category and message. Scheduling alone runs nothing, so the log is read only
 * after the loop has been turned. The last test works without the fixture, because it checks what
 * happens when no logger is set.
 */
#include "kit/System/ExceptionBarrier.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/System/CoalescedIdleAction.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace vorn {
namespace {

using namespace std::chrono_literals;

// Not derived from std::exception: the barrier must stop anything that is thrown.
struct OddThrowable {};

// The barrier logs into a private log for the length of one test.
class ExceptionBarrierTest : public testing::Test {
protected:
    // The body runs after the members are built, so the barrier gets the address of a finished
    // logger.
    ExceptionBarrierTest() { ExceptionBarrier::setLogger(&logger); }
    // The body runs before the members are destroyed, so the barrier drops its pointer while the
    // logger still exists.
    ~ExceptionBarrierTest() override { ExceptionBarrier::setLogger(nullptr); }

    // Oldest first: (category, message) of every error logged.
    std::vector<std::pair<std::string, std::string>> loggedErrors() const {
        // The log hands its entries back newest first, so they are walked in reverse to get the
        // order in which they happened.
        std::vector<std::pair<std::string, std::string>> out;
        const auto entries = logger.recentEntries(100, VornLogLevel::error);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) out.emplace_back(it->category, it->message);
        return out;
    }

    // Must stay declared before the logger, which writes below this folder. Members are destroyed
    // in reverse order, so the logger goes first and the folder after it.
    test::TemporaryDirectory temp;
    VornAppLogger logger{"Barrier Test", temp / "logs"};
};

// The end of this text is the what() of the runtime_error the tests throw; change both together.
const std::string stdMessage = "Exception stopped at the main loop: page went away";
const std::string oddMessage = "Exception of an unknown type stopped at the main loop";

TEST_F(ExceptionBarrierTest, EachTrampolineLogsWhatEscapesOnceAndTheNextCallbackStillRuns) {
    struct Case {
        const char* trampoline;
        const char* category;
        // Schedules `first` and then `second` through the trampoline; keeps what must outlive the runs.
        std::function<std::shared_ptr<void>(std::function<void()> first, std::function<void()> second)> schedule;
    };
    // Shared because the scheduler case copies it into its closure, which std::function stores and
    // may copy again.
    auto scheduler = std::make_shared<GLibScheduler>();
    const std::vector<Case> cases{
        {"MainThread::post", "main-thread",
         [](auto first, auto second) {
             MainThread::post(first);
             MainThread::post(second);
             return std::shared_ptr<void>();
         }},
        {"Scheduler::after", "scheduler",
         [scheduler](auto first, auto second) {
             // A dropped TimerHandle cancels its timer, so both handles have to outlive this
             // lambda. The throwing timer is due at 1 ms and the witness at 5 ms, which puts the
             // throw first.
             auto handles = std::make_shared<std::vector<TimerHandle>>();
             handles->push_back(scheduler->after(1ms, first));
             handles->push_back(scheduler->after(5ms, second));
             return std::static_pointer_cast<void>(handles);
         }},
        {"CoalescedIdleAction", "idle-action",
         [](auto first, auto second) {
             // One action that throws on its first run and is requested again from inside it.
             auto runs = std::make_shared<int>(0);
             // The extra pointer level gives the callback an address to find the action through
             // before the action itself exists. The callback holds only the raw address; holding
             // the shared pointer would form a cycle that keeps the action alive for good.
             auto action = std::make_shared<std::unique_ptr<CoalescedIdleAction>>();
             *action = std::make_unique<CoalescedIdleAction>([=, holder = action.get()] {
                 // The new request has to be made before the throw, since nothing after the throw
                 // is reached.
                 if (++*runs == 1) {
                     (*holder)->request();
                     // Leaves this callback by exception, so the second run depends on the request
                     // already made.
                     first();
                 } else {
                     second();
                 }
             });
             (*action)->request();
             // The void pointer still shares ownership with the typed one, so releasing it
             // destroys the action properly.
             return std::static_pointer_cast<void>(action);
         }},
    };
    for (const auto& c : cases) {
        // Three trampolines with two kinds of exception give six rounds, and the trace names the
        // round that failed.
        for (bool standard : {true, false}) {
            SCOPED_TRACE(std::string(c.trampoline) + (standard ? ", std::exception" : ", another type"));
            // Without this, the count of one error below would include the rounds before.
            logger.clear();
            bool secondRan = false;
            // Held to the end of the round; letting it go earlier would cancel the timers or the
            // idle action before the second callback ran.
            auto kept = c.schedule(
                [standard] {
                    if (standard) throw std::runtime_error("page went away");
                    throw OddThrowable{};
                },
                [&] { secondRan = true; });
            ASSERT_TRUE(test::iterateMainContextUntil([&] { return secondRan; }));
            const auto errors = loggedErrors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].first, c.category);
            EXPECT_EQ(errors[0].second, standard ? stdMessage : oddMessage);
        }
    }
}

TEST_F(ExceptionBarrierTest, ARepeatingTimerKeepsItsScheduleAfterACallbackThrew) {
    GLibScheduler scheduler;
    int ticks = 0;
    auto handle = scheduler.every(2ms, [&] {
        if (++ticks == 1) throw std::runtime_error("page went away");
    });
    // The first tick throws, so reaching three proves that two more ticks followed the exception.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return ticks >= 3; }));
    handle.cancel();
    EXPECT_EQ(loggedErrors().size(), 1u);
}

// Counts before it throws, so the caller can see the call even though no value came back. From the
// second call on it asks to be kept.
gboolean throwingSource(gpointer calls) {
    if (++*static_cast<int*>(calls) == 1) throw std::runtime_error("page went away");
    return G_SOURCE_CONTINUE;
}

TEST_F(ExceptionBarrierTest, AGuardedCCallbackGivesTheZeroValueWhenItThrows) {
    // Registered with GLib like any C callback: FALSE removes the source after the throw.
    int calls = 0;
    // The category and the function are template arguments, so the wrapper is a plain function
    // that fits GLib's C signature and leaves the data pointer free for the counter.
    g_idle_add(ExceptionBarrier::guarded<"test-source", &throwingSource>, &calls);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return calls == 1; }));
    // An idle added now runs after a second call of the first would have.
    bool later = false;
    // The plus turns the captureless lambda into a function pointer; its state travels through the
    // data argument instead.
    g_idle_add(
        +[](gpointer ran) -> gboolean {
            *static_cast<bool*>(ran) = true;
            return G_SOURCE_REMOVE;
        },
        &later);
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return later; }));
    // Had the source stayed registered, its second call would have made this 2.
    EXPECT_EQ(calls, 1) << "the source ended with the zero value";
    EXPECT_EQ(loggedErrors(), (std::vector<std::pair<std::string, std::string>>{{"test-source", stdMessage}}));

    // A callback that returns normally keeps its own answer.
    calls = 1;
    // The count goes from 1 to 2, so nothing is thrown. The extra parentheses keep the macro from
    // splitting its arguments at the comma in the template list.
    EXPECT_EQ((ExceptionBarrier::guarded<"test-source", &throwingSource>(&calls)), G_SOURCE_CONTINUE);
}

// A plain TEST, so no fixture installs a logger behind its back.
TEST(ExceptionBarrier, WithoutALoggerWhatEscapesGoesToStandardError) {
    ExceptionBarrier::setLogger(nullptr);
    testing::internal::CaptureStderr();
    ExceptionBarrier::run("main-thread", [] { throw std::runtime_error("page went away"); });
    // The category, which the log keeps as a separate field, is put in brackets before the same
    // message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[main-thread] " + stdMessage + "\n");
}

}  // namespace
}  // namespace vorn
