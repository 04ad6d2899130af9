#pragma once

#include "kit/System/BackgroundWorkError.hpp"
#include "kit/System/Cancellation.hpp"

#include <tl/expected.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace vorn {

// Work that must not hold up the main loop (network, file scans, a process, a PAM check) runs on
// one of a bounded number of worker threads; its result comes back on the main loop. Work beyond
// the bound waits in a queue, first come first served; work of a lane waits also while its lane is
// full. A worker lives while there is work queued
// and ends after the last piece; every worker is joined: the application's teardown calls
// `stopAll()`, which drops the queued work, cancels the running work's cancellations and waits for
// the workers, and a finished worker is joined when the next work starts. A blocking call on a
// worker must therefore end soon after its cancellation is raised (a cancellable, a polled
// descriptor).
class BackgroundWork {
public:
    // Enough for the network calls that overlap at start-up; more would only queue in the system.
    static constexpr std::size_t defaultWorkerBound = 8;

    // Work of one kind that takes at most `limit` workers at once, so that a burst of it (a favicon
    // search for each service at start) leaves the other work room. Lives as long as the program.
    struct Lane {
        std::size_t limit;
    };

    // Runs `work` on a worker and hands its result to `completion` on the main loop, exactly once
    // unless the workers are stopped first. When the work cannot start, `completion` is dropped
    // and the caller hears why.
    template <typename Result>
    [[nodiscard]] static tl::expected<void, BackgroundWorkError> run(
        std::function<Result()> work, std::function<void(Result)> completion,
        std::shared_ptr<Cancellation> cancellation = nullptr, const Lane* lane = nullptr) {
        return start(
            [work = std::move(work), completion = std::move(completion)]() mutable {
                auto result = std::make_shared<Result>(work());
                deliver([result, completion = std::move(completion)] { completion(std::move(*result)); });
            },
            std::move(cancellation), lane);
    }

    // Queues `work` for a worker under `cancellation` (a new one when none is given), which is the
    // worker's for blocking calls that take none of their own, in `lane` when given. Fails, and
    // never runs the work, when the system has no thread to give and no worker is running to take
    // it. Work started by a worker that has been stopped is dropped.
    [[nodiscard]] static tl::expected<void, BackgroundWorkError> start(
        std::function<void()> work, std::shared_ptr<Cancellation> cancellation = nullptr, const Lane* lane = nullptr);

    // From a worker: queues `fn` on the main loop, unless the workers are stopped before it runs,
    // so that nothing a stopped worker found reaches the parts being torn down.
    static void deliver(std::function<void()> fn);

    // Main thread only: drops the queued work, raises every running work's cancellation, waits until
    // all workers have ended and drops their results, also those handed over and not yet run, which
    // are destroyed here rather than on a later pass of the loop. Work started afterwards runs as
    // before.
    static void stopAll();

    // The most workers that run at once. Tests lower it; zero stands for a system that has no
    // thread to give.
    static void setWorkerBound(std::size_t bound);

    // The workers started and not yet joined.
    static std::size_t unjoined();
};

}  // namespace vorn
