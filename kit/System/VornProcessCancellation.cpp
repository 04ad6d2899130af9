/*
 * Turns a cancel into an eventfd that becomes readable for a poller and a SIGTERM for the attached
 * process group. One mutex covers the flag and the group, so the child is signalled whichever of
 * cancel() and attach() comes first.
 */
#include "kit/System/VornProcessCancellation.hpp"

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace vorn {

VornProcessCancellation::VornProcessCancellation() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

VornProcessCancellation::~VornProcessCancellation() {
    if (wake_ >= 0) ::close(wake_);
}

bool VornProcessCancellation::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

void VornProcessCancellation::cancel() {
    std::lock_guard guard(lock_);
    // The descriptor is written once, while a repeated cancel still signals the group again.
    if (!cancelled_) {
        cancelled_ = true;
        const std::uint64_t one = 1;
        if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
    }
    terminateLocked();
}

void VornProcessCancellation::attach(pid_t processGroup) {
    std::lock_guard guard(lock_);
    processGroup_ = processGroup;
    if (cancelled_) terminateLocked();
}

void VornProcessCancellation::detach() {
    std::lock_guard guard(lock_);
    processGroup_.reset();
}

void VornProcessCancellation::terminateLocked() const {
    // The negative id addresses the whole group, not just its leader.
    if (processGroup_) ::kill(-*processGroup_, SIGTERM);
}

}  // namespace vorn
