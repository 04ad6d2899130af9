/*
 * Wraps a GCancellable and keeps, for each thread, which cancellations its current worker runs
 * under. The scope object sets that pair and puts the earlier one back when it ends.
 */
#include "kit/System/Cancellation.hpp"

#include <gio/gio.h>

#include <utility>

namespace vorn {
namespace {

thread_local const Cancellation* currentWorker = nullptr;
thread_local const Cancellation* currentWorkerStop = nullptr;

}  // namespace

Cancellation::Cancellation() : cancellable_(g_cancellable_new()) {}

Cancellation::~Cancellation() {
    // Each descriptor taken needs one release, made while the cancellable still exists.
    if (descriptor_ >= 0) g_cancellable_release_fd(cancellable_);
    g_object_unref(cancellable_);
}

void Cancellation::cancel() { g_cancellable_cancel(cancellable_); }

bool Cancellation::isCancelled() const { return g_cancellable_is_cancelled(cancellable_); }

int Cancellation::pollDescriptor() const {
    // Taken once however many threads ask, to match the single release; a failed attempt leaves -1
    // and is not repeated.
    std::call_once(descriptorTaken_, [this] { descriptor_ = g_cancellable_get_fd(cancellable_); });
    return descriptor_;
}

const Cancellation* Cancellation::ofCurrentWorker() { return currentWorker; }

const Cancellation* Cancellation::stopOfCurrentWorker() { return currentWorkerStop; }

Cancellation::WorkerScope::WorkerScope(const Cancellation& cancellation, const Cancellation& stop)
    : outer_(std::exchange(currentWorker, &cancellation)), outerStop_(std::exchange(currentWorkerStop, &stop)) {}

Cancellation::WorkerScope::~WorkerScope() {
    currentWorker = outer_;
    currentWorkerStop = outerStop_;
}

}  // namespace vorn
