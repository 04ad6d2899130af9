#pragma once

#include "kit/System/MainThread.hpp"

#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace vorn {

// Work that must not hold up the main loop (network, file scans) runs on a worker thread of its
// own; its result comes back on the main loop.
class BackgroundWork {
public:
    // Runs `work` on a worker and hands its result to `completion` on the main loop, exactly once.
    template <typename Result>
    static void run(std::function<Result()> work, std::function<void(Result)> completion) {
        start([work = std::move(work), completion = std::move(completion)]() mutable {
            auto result = std::make_shared<Result>(work());
            MainThread::post([result, completion = std::move(completion)] { completion(std::move(*result)); });
        });
    }

    // Runs `work` on a new worker thread. When the system has no thread to give, the work runs on the
    // calling thread instead, so that it still happens once.
    static void start(std::function<void()> work) {
        auto shared = std::make_shared<std::function<void()>>(std::move(work));
        try {
            std::thread([shared] { (*shared)(); }).detach();
        } catch (const std::system_error&) {
            (*shared)();
        }
    }
};

}  // namespace vorn
