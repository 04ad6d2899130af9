#pragma once

#include <chrono>
#include <string_view>

namespace vorn {

// What the program's small servers on 127.0.0.1 share once a connection is taken: writes that never
// raise SIGPIPE, time-limited waits, and a close that lets the peer read the answer.
struct LoopbackSockets {
    // Writes everything unless the peer is gone or the socket's send time-out passes.
    static void writeAll(int fd, std::string_view data);
    // Closing with unread bytes in the receive queue sends a reset that can destroy the answer
    // before the client reads it: finish writing, drain briefly, then close.
    static void finishConnection(int fd, std::chrono::milliseconds drainTimeout);
    // Receive and send time-outs of a blocking socket.
    static void setTimeouts(int fd, std::chrono::milliseconds timeout);
    // Whether the socket became readable within the time (milliseconds; -1 waits without end).
    static bool waitReadable(int fd, int timeoutMs);
    // The time left until `deadline` in milliseconds, between 0 and `cap`.
    static int pollTimeout(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds cap);
};

}  // namespace vorn
