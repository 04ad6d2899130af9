#include "kit/System/BackgroundWork.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/System/MainThread.hpp"
#include "kit/System/VornProcessRunner.hpp"

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/ProcessThreads.hpp"
#include "support/unit/RecordingHttpServer.hpp"

#include <gtest/gtest.h>
#include <poll.h>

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

TEST(BackgroundWork, ResultsReachTheMainLoopAndFinishedWorkersAreJoined) {
    BackgroundWork::stopAll();
    std::vector<int> results;
    bool onMainThread = true;
    for (int value = 1; value <= 3; ++value) {
        BackgroundWork::run<int>([value] { return value * 10; },
                                 [&](int result) {
                                     onMainThread = onMainThread && MainThread::isCurrent();
                                     results.push_back(result);
                                 });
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
    BackgroundWork::run<bool>(
        [&] {
            // No cancellation of its own: the worker's applies.
            HttpRequest request;
            request.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
            request.timeout = std::chrono::minutes(10);
            const auto answer = HttpExchange::perform(request);
            transferCancelled = !answer && answer.error().kind == VornTransportError::Kind::cancelled;
            return true;
        },
        [&](bool) { ++delivered; });
    BackgroundWork::run<bool>(
        [&] {
            VornProcessRun run;
            run.executable = "/bin/sh";
            run.arguments = {"-c", "echo ready; exec sleep 600"};
            run.onOutput = [&](std::string_view) { childStarted = true; };
            const auto result = VornProcessRunner::run(run);
            childCancelled = !result && result.error() == VornProcessError::cancelled();
            return true;
        },
        [&](bool) { ++delivered; });
    ASSERT_TRUE(iterateMainContextUntil([&] { return server.requests().size() == 1 && childStarted; }));
    EXPECT_EQ(threadsNamed(workerName), 2);

    BackgroundWork::stopAll();
    EXPECT_EQ(BackgroundWork::unjoined(), 0u);
    EXPECT_TRUE(transferCancelled);
    EXPECT_TRUE(childCancelled);
    EXPECT_TRUE(noWorkerThreadLeft());
    iterateMainContextFor(std::chrono::milliseconds(100));
    EXPECT_EQ(delivered, 0);
}

// A result handed over but not yet run may keep its owner's parts alive (an account, a view model);
// stopping drops it there and then, while those parts still exist, not on a later pass of the loop.
TEST(BackgroundWork, StoppingDestroysTheResultsHandedOverAndNotYetRun) {
    auto kept = std::make_shared<int>(0);
    std::weak_ptr<int> watch = kept;
    std::atomic<bool> handedOver = false;
    bool ran = false;
    BackgroundWork::start([kept = std::move(kept), &handedOver, &ran]() mutable {
        BackgroundWork::deliver([kept = std::move(kept), &ran] { ran = true; });
        handedOver = true;
    });
    // Waited for without running the main loop, so the result stays queued.
    while (!handedOver) std::this_thread::yield();
    EXPECT_FALSE(watch.expired());

    BackgroundWork::stopAll();
    EXPECT_TRUE(watch.expired());
    iterateMainContextFor(std::chrono::milliseconds(50));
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
        BackgroundWork::start(
            [run = std::move(run), child] {
                const auto result = VornProcessRunner::run(run);
                child->cancelled = !result && result.error() == VornProcessError::cancelled();
            },
            child->cancellation);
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
    BackgroundWork::start([&] {
        pollfd cancelled{Cancellation::ofCurrentWorker()->pollDescriptor(), POLLIN, 0};
        waiting = true;
        while (::poll(&cancelled, 1, -1) < 0) {
        }
        BackgroundWork::start([&] { laterWorkRan = true; });
    });
    ASSERT_TRUE(iterateMainContextUntil([&] { return waiting.load(); }));
    BackgroundWork::stopAll();
    EXPECT_FALSE(laterWorkRan);
    EXPECT_EQ(BackgroundWork::unjoined(), 0u);

    // Stopping is no end: new work runs as before.
    bool ran = false;
    BackgroundWork::run<bool>([] { return true; }, [&](bool) { ran = true; });
    EXPECT_TRUE(iterateMainContextUntil([&] { return ran; }));
}

}  // namespace
}  // namespace vorn::test
