#include "kit/System/LoopbackListeningSocket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace vorn {

tl::expected<LoopbackListeningSocket, LoopbackListeningSocket::OpenError> LoopbackListeningSocket::open(int port,
                                                                                                        int backlog) {
    using Stage = OpenError::Stage;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return tl::unexpected(OpenError{Stage::socket, errno});
    // Lets a restarted program bind its port while old connections still sit in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    auto fail = [fd](Stage stage) {
        // Saved first, because close may overwrite errno.
        const int code = errno;
        ::close(fd);
        return tl::unexpected(OpenError{stage, code});
    };
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Clamped before the cast, which would wrap 65536 to 0. So 70000 becomes 65535, and -5 becomes
    // 0, a port of the system's choice.
    address.sin_port = htons(static_cast<std::uint16_t>(std::clamp(port, 0, 65535)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail(Stage::bind);
    if (::listen(fd, backlog) != 0) return fail(Stage::listen);
    socklen_t length = sizeof address;
    // Asks for the real port, which is not known before when 0 was requested.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return fail(Stage::address);
    const auto bound = ntohs(address.sin_port);
    if (bound == 0) {
        // fail reads errno, and no call has set it here.
        errno = EADDRNOTAVAIL;
        return fail(Stage::address);
    }
    return LoopbackListeningSocket(fd, bound);
}

LoopbackListeningSocket::LoopbackListeningSocket(LoopbackListeningSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), port_(other.port_) {}

LoopbackListeningSocket& LoopbackListeningSocket::operator=(LoopbackListeningSocket&& other) noexcept {
    if (this != &other) {
        // The socket held so far is closed first, or its descriptor would leak.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        port_ = other.port_;
    }
    return *this;
}

LoopbackListeningSocket::~LoopbackListeningSocket() {
    if (fd_ >= 0) ::close(fd_);
}

tl::expected<int, LoopbackListeningSocket::AcceptError> LoopbackListeningSocket::accept(bool nonBlocking) const {
    using Kind = AcceptError::Kind;
    for (;;) {
        // On Linux an accepted socket does not inherit these flags from the listener, so they are
        // passed each time.
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0));
        if (fd >= 0) return fd;
        const int code = errno;
        switch (code) {
            case EINTR:
                // Continues the for loop: a signal interrupted the call, so it is tried again.
                continue;
            case EAGAIN:
#if EWOULDBLOCK != EAGAIN
            case EWOULDBLOCK:
#endif
            case ECONNABORTED:
                return tl::unexpected(AcceptError{Kind::nonePending, code});
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // Kept apart because the connection can stay queued, and a poll would then report
                // it again at once.
                return tl::unexpected(AcceptError{Kind::shortOfResources, code});
            default:
                return tl::unexpected(AcceptError{Kind::failed, code});
        }
    }
}

}  // namespace vorn
