/*
 * Helpers for an accepted connection: set time-outs, write the answer, then drain and close.
 * finishConnection closes the descriptor, so the caller must not use it afterwards.
 */
#include "kit/System/LoopbackSockets.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace vorn {
namespace {

// 4 MiB. A peer that keeps sending stays readable even with a time-out of 0, so time alone would
// not end the drain.
constexpr std::size_t maxDrainBytes = 4 * 1024 * 1024;

}  // namespace

void LoopbackSockets::writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // send may take just part of the data; the loop goes on with the rest.
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the rest of the answer is dropped
        }
    }
}

void LoopbackSockets::finishConnection(int fd, std::chrono::milliseconds drainTimeout) {
    ::shutdown(fd, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + drainTimeout;
    char sink[4096];
    std::size_t drained = 0;
    while (drained < maxDrainBytes && waitReadable(fd, pollTimeout(deadline, drainTimeout))) {
        const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the peer has closed its side, so nothing more can arrive.
        if (n <= 0) break;
        drained += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void LoopbackSockets::setTimeouts(int fd, std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    // The remainder goes in as microseconds: 1500 ms becomes 1 s and 500000 µs.
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool LoopbackSockets::waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        // A hang-up or socket error also counts as readable; the next recv then reports it.
        return r > 0;
    }
}

int LoopbackSockets::pollTimeout(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds cap) {
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline gives 0, never a negative number, which poll would take as waiting without
    // end.
    return static_cast<int>(std::clamp(left, milliseconds(0), cap).count());
}

}  // namespace vorn
