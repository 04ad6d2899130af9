#pragma once

#include <atomic>

namespace vorn {

// Raised once by whoever started an operation, read by the worker that runs it; the worker stops
// at its next check and the transfer in flight is aborted.
class CancellationFlag {
public:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace vorn
