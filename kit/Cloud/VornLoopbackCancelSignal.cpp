/*
 * Pairs a cancelled flag with a pipe whose read end becomes readable on cancel, so a thread
 * polling it wakes up. One lock guards the flag and both descriptors.
 */
#include "kit/Cloud/VornLoopbackCancelSignal.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace vorn {

VornLoopbackCancelSignal::VornLoopbackCancelSignal() {
    int ends[2];
    // Non-blocking, so a write in cancel() cannot stall while the lock is held.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFD_ = ends[0];
        writeFD_ = ends[1];
    }
}

VornLoopbackCancelSignal::~VornLoopbackCancelSignal() { close(); }

void VornLoopbackCancelSignal::cancel() {
    std::lock_guard guard(lock_);
    cancelled_ = true;
    transfer_.cancel();
    if (writeFD_ != -1) {
        const char one = 1;
        // A failed write may be ignored: a full pipe is already readable.
        [[maybe_unused]] auto written = ::write(writeFD_, &one, 1);
    }
}

bool VornLoopbackCancelSignal::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

int VornLoopbackCancelSignal::readFD() const {
    std::lock_guard guard(lock_);
    return readFD_;
}

void VornLoopbackCancelSignal::close() {
    std::lock_guard guard(lock_);
    // Setting -1 makes a second close harmless, as when the destructor follows an explicit one.
    for (int* fd : {&readFD_, &writeFD_}) {
        if (*fd != -1) ::close(*fd);
        *fd = -1;
    }
}

}  // namespace vorn
