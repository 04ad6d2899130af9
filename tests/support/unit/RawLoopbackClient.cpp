/*
 * Lets one thread be both the client and the turner of the server's loop: connecting and sending
 * go straight to the kernel, while readAll alternates non-blocking reads with turns of the main
 * loop.
 */
#include "support/unit/RawLoopbackClient.hpp"

#include "support/unit/MainLoopWait.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vorn::test {

RawLoopbackClient::RawLoopbackClient(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes the handshake before the server accepts, so this never waits for the loop.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

RawLoopbackClient::~RawLoopbackClient() { ::close(fd_); }

// If the server has already closed, the flag makes this an ignored error instead of a SIGPIPE that
// ends the test.
void RawLoopbackClient::send(const std::string& text) { (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }

std::string RawLoopbackClient::readAll() {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    std::string out;
    iterateMainContextUntil(
        [&] {
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
            // 0 means the server closed, and EAGAIN that nothing has come yet. Other errors end
            // the wait too, keeping what was read.
            return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        },
        std::chrono::seconds(10));
    return out;
}

}  // namespace vorn::test
