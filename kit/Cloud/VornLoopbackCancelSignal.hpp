#pragma once

#include "kit/System/Cancellation.hpp"

#include <atomic>
#include <memory>

namespace vorn {

// What a browser sign-in that waits for its callback polls: the sign-in's cancellation, whose
// descriptor wakes the wait from whatever thread cancels it, and which also aborts the code's
// redemption in flight. Closed when the sign-in ends.
class VornLoopbackCancelSignal {
public:
    VornLoopbackCancelSignal() = default;
    VornLoopbackCancelSignal(const VornLoopbackCancelSignal&) = delete;
    VornLoopbackCancelSignal& operator=(const VornLoopbackCancelSignal&) = delete;

    void cancel() { cancellation_->cancel(); }
    bool isCancelled() const { return cancellation_->isCancelled(); }
    // The descriptor to poll, or -1 once closed (or when the system gave none).
    int readFD() const { return closed_ ? -1 : cancellation_->pollDescriptor(); }
    const Cancellation& transferCancellation() const { return *cancellation_; }
    // The worker that waits runs under this cancellation, so stopping the workers ends the wait.
    const std::shared_ptr<Cancellation>& cancellation() const { return cancellation_; }
    // Nothing polls the descriptor afterwards; cancelling still works.
    void close() { closed_ = true; }

private:
    const std::shared_ptr<Cancellation> cancellation_ = std::make_shared<Cancellation>();
    std::atomic<bool> closed_{false};
};

}  // namespace vorn
