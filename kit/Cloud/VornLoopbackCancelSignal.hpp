#pragma once

#include "kit/System/CancellationFlag.hpp"

#include <mutex>

namespace vorn {

// Wakes a browser sign-in that waits for its callback, from whatever thread cancels it: a flag
// plus one byte into a pipe that the waiting loop polls. Without a pipe the flag alone still
// works, noticed at the loop's next check. Also aborts the code's redemption in flight.
class VornLoopbackCancelSignal {
public:
    VornLoopbackCancelSignal();
    ~VornLoopbackCancelSignal();
    VornLoopbackCancelSignal(const VornLoopbackCancelSignal&) = delete;
    VornLoopbackCancelSignal& operator=(const VornLoopbackCancelSignal&) = delete;

    void cancel();
    bool isCancelled() const;
    // The pipe's read end, or -1 when there is none (or it is closed).
    int readFD() const;
    const CancellationFlag& transferCancellation() const { return transfer_; }
    // Closes the pipe; cancelling afterwards only sets the flag.
    void close();

private:
    mutable std::mutex lock_;
    int readFD_ = -1;
    int writeFD_ = -1;
    bool cancelled_ = false;
    CancellationFlag transfer_;
};

}  // namespace vorn
