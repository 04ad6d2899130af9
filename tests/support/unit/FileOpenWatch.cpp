/*
 * Turns the kernel's open events for one file into a yes or no: a wait polls the inotify
 * descriptor and then empties it, so one report covers all openings queued until then.
 */
#include "support/unit/FileOpenWatch.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace vorn::test {

FileOpenWatch::FileOpenWatch(const std::filesystem::path& file)
    : descriptor_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    // A watch that cannot be added ends in the same state as a failed init, -1, and waits then
    // return false at once.
    if (descriptor_ >= 0 && ::inotify_add_watch(descriptor_, file.c_str(), IN_OPEN) < 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

FileOpenWatch::~FileOpenWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool FileOpenWatch::waitForOpening(std::chrono::milliseconds timeout) {
    if (descriptor_ < 0) return false;
    pollfd ready{descriptor_, POLLIN, 0};
    int polled = 0;
    do polled = ::poll(&ready, 1, static_cast<int>(timeout.count()));
    while (polled < 0 && errno == EINTR);
    if (polled <= 0) return false;
    // Every event so far is taken; one opening is enough to tell.
    alignas(inotify_event) char events[4096];
    // The descriptor is non-blocking, so an empty queue fails the read and ends the loop instead
    // of hanging it.
    while (::read(descriptor_, events, sizeof events) > 0) {
    }
    return true;
}

}  // namespace vorn::test
