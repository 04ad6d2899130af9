#pragma once

#include <tl/expected.hpp>

#include <cstdint>

namespace vorn {

// A TCP socket listening on 127.0.0.1 and the connections it takes; closed with its owner.
class LoopbackListeningSocket {
public:
    struct OpenError {
        enum class Stage { socket, bind, listen, address } stage;
        int code;  // errno
    };
    struct AcceptError {
        // nonePending: nothing waits, or the peer gave up before it was taken.
        enum class Kind { nonePending, shortOfResources, failed } kind;
        int code;  // errno
    };

    // Non-blocking and close-on-exec; port 0 lets the system pick.
    static tl::expected<LoopbackListeningSocket, OpenError> open(int port, int backlog);

    LoopbackListeningSocket(LoopbackListeningSocket&& other) noexcept;
    LoopbackListeningSocket& operator=(LoopbackListeningSocket&& other) noexcept;
    ~LoopbackListeningSocket();

    // For poll; the socket keeps it.
    int fd() const { return fd_; }
    std::uint16_t port() const { return port_; }
    // The next waiting connection, close-on-exec; the caller owns it.
    tl::expected<int, AcceptError> accept(bool nonBlocking) const;

private:
    LoopbackListeningSocket(int fd, std::uint16_t port) : fd_(fd), port_(port) {}

    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace vorn
