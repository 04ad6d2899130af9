/*
 * Counts live Entry objects under one mutex and lets a quitting thread raise a stop flag, then
 * wait for the count to reach zero.
 */
#include "kit/System/HttpExchangesInFlight.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vorn {
namespace {

struct Registry {
    // Read without the mutex, so checking it often is cheap; relaxed order suffices because it
    // publishes no other data.
    std::atomic<bool> ending{false};
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};

// Never destroyed: detached workers may still leave it while the process exits.
Registry& registry() {
    static auto* shared = new Registry;
    return *shared;
}

}  // namespace

HttpExchangesInFlight::Entry::Entry() {
    const std::lock_guard lock(registry().mutex);
    ++registry().running;
}

HttpExchangesInFlight::Entry::~Entry() {
    auto& shared = registry();
    const std::lock_guard lock(shared.mutex);
    if (--shared.running == 0) shared.idle.notify_all();
}

bool HttpExchangesInFlight::ending() { return registry().ending.load(std::memory_order_relaxed); }

bool HttpExchangesInFlight::endAll(std::chrono::milliseconds limit) {
    auto& shared = registry();
    shared.ending.store(true, std::memory_order_relaxed);
    std::unique_lock lock(shared.mutex);
    // Waiting releases the mutex, so that Entry destructors can lower the count and wake this
    // thread.
    return shared.idle.wait_for(lock, limit, [&] { return shared.running == 0; });
}

}  // namespace vorn
