#pragma once

#include <sys/types.h>

#include <mutex>
#include <optional>

namespace vorn {

// Lets another thread stop a run: cancelling asks the running child (and the processes it
// started) to terminate. It moves one way, from not cancelled to cancelled, and may serve
// several runs. Safe to use from any thread.
class VornProcessCancellation {
public:
    VornProcessCancellation();
    ~VornProcessCancellation();
    VornProcessCancellation(const VornProcessCancellation&) = delete;
    VornProcessCancellation& operator=(const VornProcessCancellation&) = delete;

    bool isCancelled() const;
    // Marks the token cancelled and sends SIGTERM to the attached child's process group.
    void cancel();

    // The runner's side: the child it started (the leader of its own process group), which a
    // cancel that already happened terminates at once; detached before the child is reaped, so
    // a reused process id is never signalled.
    void attach(pid_t processGroup);
    void detach();
    // Readable once the token is cancelled, for a runner waiting in poll(2).
    int wakeDescriptor() const { return wake_; }

private:
    void terminateLocked() const;

    mutable std::mutex lock_;
    bool cancelled_ = false;
    std::optional<pid_t> processGroup_;
    int wake_ = -1;
};

}  // namespace vorn
