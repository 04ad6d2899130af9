/*
 * Runs a small HTTP server on a background thread and keeps a copy of each request it handles.
 * Connections are served one after another: the request is read and parsed, passed to the handler,
 * recorded under the mutex, and then answered and closed, or parked unanswered until destruction.
 * The test thread reads the record through the same mutex. A byte written to the pipe ends the
 * loop, and the destructor joins the thread before it closes any descriptor.
 */
#include "support/unit/RecordingHttpServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace vorn::test {
namespace {

std::string lowerAscii(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Strips spaces and tabs at both ends: for " 12\t" the first kept index is 1 and the last is 2, so
// two characters remain. Blank input returns early, because substr would throw on npos.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

// Binds to port zero so that the kernel chooses a free port, and reports it through `port`. The
// caller owns the returned descriptor.
int boundListener(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

RecordingHttpServer::RecordingHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = boundListener(port_);
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    thread_ = std::thread([this] { serve(); });
}

RecordingHttpServer::~RecordingHttpServer() {
    (void)::write(wakePipe_[1], "x", 1);
    thread_.join();
    // The thread has been joined, so the list can be read without the lock.
    for (int fd : heldClients_) ::close(fd);
    ::close(listener_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

int RecordingHttpServer::unusedPort() {
    int port = 0;
    int fd = boundListener(port);
    ::close(fd);  // nothing listens there any more
    return port;
}

std::vector<RecordingHttpServer::Request> RecordingHttpServer::requests() const {
    // Returns a copy made under the lock, since the server thread may append while the test looks
    // at the result.
    std::lock_guard lock(mutex_);
    return requests_;
}

void RecordingHttpServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) handle(client);
    }
}

void RecordingHttpServer::handle(int client) {
    std::string data;
    Request request;
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    char buffer[16384];
    // Bounds the whole read. The one-second poll below exists so that this deadline is checked
    // even when the client sends nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        // With a 40-byte head and a Content-Length of 5, the request is complete at 40 + 4 + 5 =
        // 49 bytes; the 4 is the blank line's "\r\n\r\n".
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
        pollfd pfd{client, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline || ::poll(&pfd, 1, 1000) < 0) break;
        if (!pfd.revents) continue;
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        // The head is parsed once, when its end first shows up; a blank line inside the body
        // cannot move headEnd afterwards.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::string head = data.substr(0, headEnd);
            std::size_t lineStart = 0;
            bool first = true;
            while (lineStart <= head.size()) {
                auto lineEnd = head.find("\r\n", lineStart);
                // The last line has no line break left, as the terminator was cut off. It ends at
                // head.size(), and the step of two then ends the loop.
                if (lineEnd == std::string::npos) lineEnd = head.size();
                const std::string line = head.substr(lineStart, lineEnd - lineStart);
                if (first) {
                    const auto space = line.find(' ');
                    request.method = line.substr(0, space);
                    // For "GET /v1/x HTTP/1.1" the spaces are at 3 and 9, so the target is 9 - 3 -
                    // 1 = 5 characters from index 4.
                    request.target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
                    first = false;
                } else if (auto colon = line.find(':'); colon != std::string::npos) {
                    request.headers[lowerAscii(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
                }
                lineStart = lineEnd + 2;
            }
            if (auto it = request.headers.find("content-length"); it != request.headers.end())
                bodyLength = std::stoul(it->second);
        }
    }
    // Drops bytes beyond the announced length; a body cut short is passed on as far as it came.
    if (headEnd != std::string::npos) request.body = data.substr(headEnd + 4, bodyLength);

    // Runs without the mutex held, so a handler may call requests(); the current request is not in
    // that list yet.
    Response response = handler_(request);
    {
        std::lock_guard lock(mutex_);
        // Recorded before the first byte of the answer goes out, so a client that has its answer
        // also finds its request in the record.
        requests_.push_back(request);
        if (response.neverAnswer) {
            heldClients_.push_back(client);
            return;
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    bool typed = false;
    for (const auto& [name, value] : response.headers) {
        typed = typed || lowerAscii(name) == "content-type";
        head += name + ": " + value + "\r\n";
    }
    if (!typed) head += "Content-Type: application/json; charset=utf-8\r\n";
    if (response.pieces.empty()) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    const auto sendAll = [client](std::string_view rest) {
        // send may take only part of the data, so the rest is offered again until it is gone or
        // the call fails. MSG_NOSIGNAL turns a closed peer into such a failure instead of a
        // SIGPIPE that would end the test process.
        while (!rest.empty()) {
            ssize_t n = ::send(client, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    };
    if (response.pieces.empty()) {
        sendAll(head + response.body);
    } else {
        // Goes out before the first beforePiece call, so the client can already have the status
        // and headers while that callback blocks.
        sendAll(head);
        for (std::size_t i = 0; i < response.pieces.size(); ++i) {
            if (response.beforePiece) response.beforePiece(i);
            sendAll(response.pieces[i]);
        }
    }
    ::close(client);
}

}  // namespace vorn::test
