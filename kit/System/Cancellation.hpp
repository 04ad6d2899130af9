#pragma once

#include <mutex>

using GCancellable = struct _GCancellable;

namespace vorn {

// The one way work is called off here: a GCancellable, raised once by whoever owns the work and
// seen by the thread or the GIO call that runs it. A blocking wait that cannot take the
// cancellable itself polls `pollDescriptor()`, so a cancel wakes it at once. Safe from any thread.
class Cancellation {
public:
    Cancellation();
    ~Cancellation();
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    void cancel();
    bool isCancelled() const;
    // For GIO and libsoup calls; valid as long as this object.
    GCancellable* cancellable() const { return cancellable_; }
    // Turns readable once cancelled; -1 when the system has no descriptor to give, and then a waiter
    // notices the cancel at its next check. Valid as long as this object.
    int pollDescriptor() const;

    // The cancellation of the background worker running on this thread, or none: a blocking call
    // made on a worker without a cancellation of its own stops when its worker is stopped.
    static const Cancellation* ofCurrentWorker();
    // Raised, besides the worker's cancellation, when all work is stopped (the application's
    // teardown): what would otherwise wait out a grace period, such as a child asked to end, is
    // ended at once. None outside a background worker.
    static const Cancellation* stopOfCurrentWorker();

    // Makes `cancellation` and `stop` the current worker's while it lives; only background workers use it.
    class WorkerScope {
    public:
        WorkerScope(const Cancellation& cancellation, const Cancellation& stop);
        ~WorkerScope();
        WorkerScope(const WorkerScope&) = delete;
        WorkerScope& operator=(const WorkerScope&) = delete;

    private:
        const Cancellation* outer_;
        const Cancellation* outerStop_;
    };

private:
    GCancellable* cancellable_;
    mutable std::once_flag descriptorTaken_;
    mutable int descriptor_ = -1;
};

}  // namespace vorn
