/*
 * Serves one canned byte string over loopback TCP from a background thread. The constructor binds
 * and listens before it starts the thread, which then takes one connection at a time: read the
 * request head, send the reply, close. A byte written to the pipe ends that loop, and the
 * destructor joins the thread before closing the descriptors it polls.
 */
#include "support/unit/RawReplyServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vorn::test {

RawReplyServer::RawReplyServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the kernel picks a free one and getsockname writes it back here.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wakePipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

RawReplyServer::~RawReplyServer() {
    (void)::write(wakePipe_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

void RawReplyServer::readRequestHead(int client) {
    // The whole head, or what comes within the wait: closed with a request's bytes unread, the socket would
    // reset the connection rather than end it cleanly.
    std::string head;
    char buffer[4096];
    pollfd request{client, POLLIN, 0};
    // Searching the whole text again finds a terminator split across two reads. The 5000 ms limit
    // applies to each wait, not to the head as a whole.
    while (head.find("\r\n\r\n") == std::string::npos && ::poll(&request, 1, 5000) > 0) {
        const auto count = ::read(client, buffer, sizeof buffer);
        if (count <= 0) return;
        head.append(buffer, static_cast<std::size_t>(count));
    }
}

void RawReplyServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before accepting, so a waiting connection cannot delay the shutdown.
        if (fds[1].revents) return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        readRequestHead(client);
        if (!reply_.empty()) (void)::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::close(client);
    }
}

}  // namespace vorn::test
