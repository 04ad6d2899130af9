#pragma once

#include "kit/System/Cancellation.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace vorn {

// Work that must not hold up the main loop (network, file scans, a process, a PAM check) runs on
// a worker thread of its own; its result comes back on the main loop. Every worker is joined: the
// application's teardown calls `stopAll()`, which cancels each worker's cancellation and waits for
// it, and a finished worker is joined when the next one starts. A blocking call on a worker must
// therefore end soon after its cancellation is raised (a cancellable, a polled descriptor).
class BackgroundWork {
public:
    // Runs `work` on a worker and hands its result to `completion` on the main loop, exactly once
    // unless the workers are stopped first.
    template <typename Result>
    static void run(std::function<Result()> work, std::function<void(Result)> completion,
                    std::shared_ptr<Cancellation> cancellation = nullptr) {
        start(
            [work = std::move(work), completion = std::move(completion)]() mutable {
                auto result = std::make_shared<Result>(work());
                deliver([result, completion = std::move(completion)] { completion(std::move(*result)); });
            },
            std::move(cancellation));
    }

    // Runs `work` on a new worker thread under `cancellation` (a new one when none is given), which
    // is the worker's for blocking calls that take none of their own. When the system has no thread
    // to give, the work runs on the calling thread instead, so that it still happens once. Work
    // started by a worker that has been stopped is dropped.
    static void start(std::function<void()> work, std::shared_ptr<Cancellation> cancellation = nullptr);

    // From a worker: queues `fn` on the main loop, unless the workers are stopped before it runs,
    // so that nothing a stopped worker found reaches the parts being torn down.
    static void deliver(std::function<void()> fn);

    // Main thread only: raises every worker's cancellation, waits until all have ended and drops
    // their results, also those handed over and not yet run, which are destroyed here rather than on
    // a later pass of the loop. Work started afterwards runs as before.
    static void stopAll();

    // The workers started and not yet joined.
    static std::size_t unjoined();
};

}  // namespace vorn
