/*
 * Plays a blocking HTTP client on a detached thread, so that the main loop stays free to run while
 * the exchange is under way. The result travels back through a promise, and awaitExchange() pumps
 * the loop until it is there.
 */
#include "app_core/LoopbackExchange.hpp"

#include "kit/System/MainThread.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace vorn::test {
namespace {

std::string runExchange(const LoopbackExchange& exchange) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    // Bounds each recv() to 20 seconds, so a server that never closes cannot hold the thread
    // forever.
    timeval tv{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(exchange.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return {};
    }
    for (size_t i = 0; i < exchange.pieces.size(); ++i) {
        if (i > 0 && exchange.between) exchange.between();
        std::string_view rest = exchange.pieces[i];
        while (!rest.empty()) {
            // MSG_NOSIGNAL turns a connection closed early into an error; the default SIGPIPE
            // would end the test program. send() may take only part of a piece, hence the loop.
            const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            rest.remove_prefix(static_cast<size_t>(n));
        }
    }
    std::string received;
    if (!exchange.closeAfterSending) {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means the server closed, a negative value an error or the timeout; either way
            // the bytes received so far are returned.
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return received;
}

}  // namespace

std::future<std::string> startExchange(LoopbackExchange exchange) {
    std::promise<std::string> promise;
    auto future = promise.get_future();
    std::thread([exchange = std::move(exchange), promise = std::move(promise)]() mutable {
        promise.set_value(runExchange(exchange));
        // Must follow set_value(): the empty task wakes the loop, which then finds the future
        // ready.
        MainThread::post([] {});
    }).detach();
    return future;
}

std::string awaitExchange(std::future<std::string>& future) {
    iterateMainContextUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? future.get() : "<timeout>";
}

std::string bodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

int statusOf(const std::string& answer) {
    // In "HTTP/1.1 200 OK" the code fills positions 9 to 11, so at least 12 characters are needed.
    if (!answer.starts_with("HTTP/1.1 ") || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

}  // namespace vorn::test
