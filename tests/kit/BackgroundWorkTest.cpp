#include "kit/System/BackgroundWork.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/VornProcessRunner.hpp"

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ProcessThreads.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedWorkerBound.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vorn::test {
namespace {

constexpr std::string_view workerName = "vorn-worker";

// Joined threads may linger in /proc for a moment after the join returns.
bool noWorkerThreadLeft() {
    return iterateMainContextUntil([] { return threadsNamed(workerName) == 0; });
}

// Blocks the calling worker until `raised` is cancelled.
void waitFor(const Cancellation& raised) {
    pollfd cancelled{raised.pollDescriptor(), POLLIN, 0};
    while (::poll(&cancelled, 1, -1) < 0) {
    }
}

// In a child process that may make no more processes or threads (its own user's limit, under a user
// of its own when it runs as root), starts a piece of work: 0 when the start failed with the
// system's words and the work never ran.
int exitOfAStartWithoutThreads() {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(10);
        // Root is not held to the limit.
        if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) ::_exit(11);
        bool ran = false;
        const auto started = BackgroundWork::start([&ran] { ran = true; });
        if (started) ::_exit(12);
        ::_exit(ran || started.error().systemMessage.empty() ? 13 : 0);
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BackgroundWork, ResultsReachTheMainLoopAndFinishedWorkersAreJoined) {
    BackgroundWork::stopAll();
    std::vector<int> results;
    bool onMainThread = true;
    for (int value = 1; value <= 3; ++value) {
        ASSERT_TRUE(BackgroundWork::run<int>([value] { return value * 10; },
                                             [&](int result) {
                                                 onMainThread = onMainThread && MainThread::isCurrent();
                                                 results.push_back(result);
                                             }));
        ASSERT_TRUE(iterateMainContextUntil([&] { return results.size() == static_cast<std::size_t>(value); }));
        // The worker hands its result over just before it ends.
        ASSERT_TRUE(noWorkerThreadLeft());
    }
    EXPECT_EQ(results, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(onMainThread);
    // Each start joins the workers that have ended: only the last may still be unjoined.
    EXPECT_LE(BackgroundWork::unjoined(), 1u);
}

TEST(BackgroundWork, StoppingEndsBlockedWorkersAtOnceJoinsThemAndDropsTheirResults) {
    // Peers that never answer: a server that holds the request open and a child that sleeps on.
    RecordingHttpServer server([](const RecordingHttpServer::Request&) {
        return RecordingHttpServer::Response{200, "", true};
    });
    std::atomic<bool> transferCancelled = false, childStarted = false, childCancelled = false;
    int delivered = 0;
    ASSERT_TRUE(BackgroundWork::run<bool>(
        [&] {
            // No cancellation of its own: the worker's applies.
            HttpRequest request;
            request.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
            request.timeout = std::chrono::minutes(10);
            const auto answer = HttpExchange::perform(request);
            transferCancelled = !answer && answer.error().kind == VornTransportError::Kind::cancelled;
            return true;
        },
        [&](bool) { ++delivered; }));
    ASSERT_TRUE(BackgroundWork::run<bool>(
        [&] {
            VornProcessRun run;
            run.executable = "/bin/sh";
            run.arguments = {"-c", "echo ready; exec sleep 600"};
            run.onOutput = [&](std::string_view) { childStarted = true; };
            const auto result = VornProcessRunner::run(run);
            childCancelled = !result && result.error() == VornProcessError::cancelled();
            return true;
        },
        [&](bool) { ++delivered; }));
    ASSERT_TRUE(iterateMainContextUntil([&] { return server.requests().size() == 1 && childStarted; }));
    EXPECT_EQ(threadsNamed(workerName), 2);

    BackgroundWork::stopAll();
    EXPECT_EQ(BackgroundWork::unjoined(), 0u);
    EXPECT_TRUE(transferCancelled);
    EXPECT_TRUE(childCancelled);
    EXPECT_TRUE(noWorkerThreadLeft());
    ASSERT_TRUE(everyEarlierHopRan());
    EXPECT_EQ(delivered, 0);
}

// A result handed over but not yet run may keep its owner's parts alive (an account, a view model);
// stopping drops it there and then, while those parts still exist, not on a later pass of the loop.
TEST(BackgroundWork, StoppingDestroysTheResultsHandedOverAndNotYetRun) {
    auto kept = std::make_shared<int>(0);
    std::weak_ptr<int> watch = kept;
    std::atomic<bool> handedOver = false;
    bool ran = false;
    ASSERT_TRUE(BackgroundWork::start([kept = std::move(kept), &handedOver, &ran]() mutable {
        BackgroundWork::deliver([kept = std::move(kept), &ran] { ran = true; });
        handedOver = true;
    }));
    // Waited for without running the main loop, so the result stays queued.
    while (!handedOver) std::this_thread::yield();
    EXPECT_FALSE(watch.expired());

    BackgroundWork::stopAll();
    EXPECT_TRUE(watch.expired());
    ASSERT_TRUE(everyEarlierHopRan());
    EXPECT_FALSE(ran);
}

// Children that outlive their termination, with a grace far longer than any test: stopping all work,
// as quitting does, kills them at once, also the one already waiting out its grace.
TEST(BackgroundWork, StoppingKillsChildrenWithoutWaitingOutTheirGrace) {
    struct Child {
        std::shared_ptr<Cancellation> cancellation = std::make_shared<Cancellation>();
        std::atomic<bool> ready = false, askedToEnd = false, cancelled = false;
    };
    Child calledOff, running;
    for (auto* child : {&calledOff, &running}) {
        VornProcessRun run;
        run.executable = "/bin/sh";
        run.arguments = {"-c", "trap 'echo term' TERM; echo ready; while :; do sleep 600 & wait; done"};
        run.terminationGrace = std::chrono::hours(1);
        run.onOutput = [child](std::string_view chunk) {
            if (chunk.find("ready") != std::string_view::npos) child->ready = true;
            if (chunk.find("term") != std::string_view::npos) child->askedToEnd = true;
        };
        ASSERT_TRUE(BackgroundWork::start(
            [run = std::move(run), child] {
                const auto result = VornProcessRunner::run(run);
                child->cancelled = !result && result.error() == VornProcessError::cancelled();
            },
            child->cancellation));
    }
    ASSERT_TRUE(iterateMainContextUntil([&] { return calledOff.ready && running.ready; }));
    calledOff.cancellation->cancel();
    ASSERT_TRUE(iterateMainContextUntil([&] { return calledOff.askedToEnd.load(); }));

    BackgroundWork::stopAll();
    EXPECT_TRUE(calledOff.cancelled);
    EXPECT_TRUE(running.cancelled);
    EXPECT_EQ(BackgroundWork::unjoined(), 0u);
}

TEST(BackgroundWork, WorkThatAStoppedWorkerStartsIsDropped) {
    std::atomic<bool> waiting = false, laterWorkRan = false;
    ASSERT_TRUE(BackgroundWork::start([&] {
        pollfd cancelled{Cancellation::ofCurrentWorker()->pollDescriptor(), POLLIN, 0};
        waiting = true;
        while (::poll(&cancelled, 1, -1) < 0) {
        }
        EXPECT_TRUE(BackgroundWork::start([&] { laterWorkRan = true; }));
    }));
    ASSERT_TRUE(iterateMainContextUntil([&] { return waiting.load(); }));
    BackgroundWork::stopAll();
    EXPECT_FALSE(laterWorkRan);
    EXPECT_EQ(BackgroundWork::unjoined(), 0u);

    // Stopping is no end: new work runs as before.
    bool ran = false;
    ASSERT_TRUE(BackgroundWork::run<bool>([] { return true; }, [&](bool) { ran = true; }));
    EXPECT_TRUE(iterateMainContextUntil([&] { return ran; }));
}

TEST(BackgroundWork, ManyPiecesNeverRunMoreThanTheBoundAtOnce) {
    constexpr int bound = 3, pieces = 12;
    const ScopedWorkerBound limit(bound);
    Cancellation gate;
    std::atomic<int> started = 0, running = 0, mostAtOnce = 0;
    int finished = 0;
    for (int piece = 0; piece < pieces; ++piece) {
        ASSERT_TRUE(BackgroundWork::run<bool>(
            [&] {
                ++started;
                const int now = ++running;
                for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
                }
                waitFor(gate);
                --running;
                return true;
            },
            [&](bool) { ++finished; }));
    }
    ASSERT_TRUE(iterateMainContextUntil([&] { return started == bound; }));
    // The others wait in the queue, not on threads of their own. A thread for one of them would have been started
    // by `run` above and take its piece at once, well within a fixed span of 50 ms; a busier machine can only let
    // such a fault pass, never fail a bound that holds.
    iterateMainContextFor(std::chrono::milliseconds(50));
    EXPECT_EQ(started, bound);
    EXPECT_EQ(threadsNamed(workerName), bound);

    gate.cancel();
    ASSERT_TRUE(iterateMainContextUntil([&] { return finished == pieces; }));
    EXPECT_EQ(mostAtOnce, bound);
    EXPECT_TRUE(noWorkerThreadLeft());
}

TEST(BackgroundWork, ALaneTakesNoMoreThanItsLimitAndLeavesTheOtherWorkRoom) {
    const ScopedWorkerBound limit(3);
    static constexpr BackgroundWork::Lane lane{1};
    Cancellation gate;
    std::atomic<int> laneRunning = 0, laneMost = 0, laneDone = 0;
    for (int piece = 0; piece < 4; ++piece) {
        ASSERT_TRUE(BackgroundWork::start(
            [&] {
                laneMost = std::max(laneMost.load(), ++laneRunning);
                waitFor(gate);
                --laneRunning;
                ++laneDone;
            },
            nullptr, &lane));
    }
    // Queued behind the lane's pieces, and still run at once.
    std::atomic<bool> otherRan = false;
    ASSERT_TRUE(BackgroundWork::start([&] { otherRan = true; }));
    ASSERT_TRUE(iterateMainContextUntil([&] { return otherRan && laneRunning == 1; }));

    gate.cancel();
    ASSERT_TRUE(iterateMainContextUntil([&] { return laneDone == 4; }));
    EXPECT_EQ(laneMost, 1);
    EXPECT_TRUE(noWorkerThreadLeft());
}

TEST(BackgroundWork, WorkWaitingBehindItsLaneStartsNoThread) {
    // A favicon search for each of many services at start: the lane's limit runs, the rest waits in the queue.
    constexpr int limit = 3, pieces = 12;
    static constexpr BackgroundWork::Lane lane{limit};
    BackgroundWork::stopAll();
    ASSERT_TRUE(noWorkerThreadLeft());
    Cancellation gate;
    std::atomic<int> running = 0, done = 0;
    for (int piece = 0; piece < pieces; ++piece) {
        ASSERT_TRUE(BackgroundWork::start(
            [&] {
                ++running;
                waitFor(gate);
                --running;
                ++done;
            },
            nullptr, &lane));
    }
    ASSERT_TRUE(iterateMainContextUntil([&] { return running == limit; }));
    // A thread started for waiting work would end at once, but stay unjoined until the next start.
    EXPECT_EQ(BackgroundWork::unjoined(), static_cast<std::size_t>(limit));
    EXPECT_EQ(threadsNamed(workerName), limit);

    gate.cancel();
    ASSERT_TRUE(iterateMainContextUntil([&] { return done == pieces; }));
    EXPECT_TRUE(noWorkerThreadLeft());
    BackgroundWork::stopAll();
    EXPECT_EQ(BackgroundWork::unjoined(), 0u);
}

TEST(BackgroundWork, StoppingCancelsTheRunningWorkAndDropsTheQueuedWithWhatItHolds) {
    const ScopedWorkerBound limit(1);
    std::atomic<bool> waiting = false, cancelled = false, queuedRan = false;
    ASSERT_TRUE(BackgroundWork::start([&] {
        waiting = true;
        waitFor(*Cancellation::ofCurrentWorker());
        cancelled = true;
    }));
    auto kept = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = kept;
    ASSERT_TRUE(BackgroundWork::start([kept = std::move(kept), &queuedRan] { queuedRan = true; }));
    ASSERT_TRUE(iterateMainContextUntil([&] { return waiting.load(); }));
    EXPECT_FALSE(watch.expired());

    BackgroundWork::stopAll();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(queuedRan);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(BackgroundWork::unjoined(), 0u);
    EXPECT_TRUE(noWorkerThreadLeft());
}

TEST(BackgroundWork, WorkNoThreadCanTakeFailsAtOnceAndNeverRunsUnlessAWorkerIsLeft) {
    BackgroundWork::stopAll();
    EXPECT_EQ(exitOfAStartWithoutThreads(), 0) << "the system's own refusal";

    // The same refusal through the bound: nothing runs and nothing comes back.
    Cancellation gate;
    std::atomic<bool> ran = false;
    bool completed = false;
    {
        const ScopedWorkerBound none(0);
        const auto refused = BackgroundWork::run<bool>(
            [&] {
                ran = true;
                return true;
            },
            [&](bool) { completed = true; });
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().describe(VornLanguage::en),
                  "The system could not start this task. Close some programs and try again.");
    }
    // A worker still running takes the work later, whatever the system gives meanwhile.
    std::atomic<bool> firstRunning = false;
    ASSERT_TRUE(BackgroundWork::start([&] {
        firstRunning = true;
        waitFor(gate);
    }));
    ASSERT_TRUE(iterateMainContextUntil([&] { return firstRunning.load(); }));
    bool later = false;
    {
        const ScopedWorkerBound none(0);
        ASSERT_TRUE(BackgroundWork::run<bool>([] { return true; }, [&](bool) { later = true; }));
    }
    gate.cancel();
    EXPECT_TRUE(iterateMainContextUntil([&] { return later; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace vorn::test
