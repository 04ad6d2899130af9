#include "app/ControlAPI/KavoControlAPIListener.hpp"

#include "app/ControlAPI/KavoHTTPRequestParser.hpp"
#include "app/ControlAPI/KavoHTTPResponseEncoder.hpp"
#include "kit/System/LoopbackSockets.hpp"
#include "kit/System/MainThread.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <future>
#include <vector>

namespace vorn {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int backlog = 32;
constexpr milliseconds descriptorShortageBackoff{100};
std::string errorAnswer(int status, const char* message) {
    return KavoHTTPResponseEncoder::encodeHTTPResponse(status, {{"ok", false}, {"error", message}});
}

}  // namespace

struct KavoControlAPIListener::Shared {
    Shared(std::weak_ptr<RequestHandler> h, Limits l)
        : handler(std::move(h)), limits(l), wakeFD(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared() {
        if (wakeFD >= 0) ::close(wakeFD);
    }

    void wakeAcceptor() const {
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFD, &one, sizeof one);
    }

    // The listener owns the handler: once it is gone, a request still on its way to the main
    // loop is closed without an answer.
    const std::weak_ptr<RequestHandler> handler;
    const Limits limits;
    const int wakeFD;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> activeConnections{0};
};

namespace {

class ConnectionJob {
public:
    using Limits = KavoControlAPIListener::Limits;
    using RequestHandler = KavoControlAPIListener::RequestHandler;
    using Responder = KavoControlAPIListener::Responder;

    static void run(int fd, const Limits& limits, std::weak_ptr<RequestHandler> handler) {
        std::string received;
        const auto request = readRequest(fd, limits, received);
        if (received.size() > limits.maxRequestBytes) {
            LoopbackSockets::writeAll(fd, errorAnswer(413, "Payload too large"));
        } else if (!request) {
            if (!received.empty()) LoopbackSockets::writeAll(fd, errorAnswer(400, "Malformed HTTP request"));
        } else if (auto answer = route(*request, std::move(handler))) {
            LoopbackSockets::writeAll(fd, *answer);
        }
        LoopbackSockets::finishConnection(fd, limits.drainTimeout);
    }

private:
    static std::optional<ParsedHTTPRequest> readRequest(int fd, const Limits& limits, std::string& received) {
        const auto deadline = Clock::now() + limits.requestDeadline;
        std::vector<char> chunk(limits.readChunk);
        while (received.size() <= limits.maxRequestBytes) {
            const int timeout = LoopbackSockets::pollTimeout(deadline, limits.ioTimeout);
            if (timeout <= 0 || !LoopbackSockets::waitReadable(fd, timeout)) return std::nullopt;
            const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (n > 0) {
                received.append(chunk.data(), static_cast<size_t>(n));
                if (auto request = KavoHTTPRequestParser::tryParseHTTPRequest(received)) return request;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Routing runs on the main loop; this connection's thread waits for its answer.
    static std::optional<std::string> route(const ParsedHTTPRequest& request, std::weak_ptr<RequestHandler> handler) {
        auto promise = std::make_shared<std::promise<std::optional<std::string>>>();
        auto answered = std::make_shared<std::atomic_flag>();
        auto future = promise->get_future();
        Responder respond = [promise, answered](std::optional<std::string> answer) {
            if (!answered->test_and_set()) promise->set_value(std::move(answer));
        };
        MainThread::post([handler = std::move(handler), request, respond]() mutable {
            const auto live = handler.lock();
            if (!live) return respond(std::nullopt);
            try {
                (*live)(std::move(request), respond);
            } catch (...) {
                respond(std::nullopt);
            }
        });
        respond = nullptr;
        promise.reset();
        try {
            return future.get();
        } catch (const std::future_error&) {
            return std::nullopt;  // every responder was dropped unanswered
        }
    }
};

}  // namespace

KavoControlAPIListener::KavoControlAPIListener(RequestHandler handler)
    : KavoControlAPIListener(std::move(handler), Limits{}) {}

KavoControlAPIListener::KavoControlAPIListener(RequestHandler handler, Limits limits)
    : handler_(std::make_shared<RequestHandler>(std::move(handler))),
      shared_(std::make_shared<Shared>(handler_, limits)) {}

KavoControlAPIListener::~KavoControlAPIListener() { stop(); }

tl::expected<void, KavoControlAPIListener::StartError> KavoControlAPIListener::start(int port) {
    stop();
    using Stage = StartError::Stage;
    if (shared_->wakeFD < 0) return tl::unexpected(StartError{Stage::thread, EMFILE});

    auto listening = LoopbackListeningSocket::open(port, backlog);
    if (!listening) {
        using OpenStage = LoopbackListeningSocket::OpenError::Stage;
        const auto& error = listening.error();
        const auto stage = error.stage == OpenStage::socket ? Stage::socket
                           : error.stage == OpenStage::bind ? Stage::bind
                                                            : Stage::listen;
        return tl::unexpected(StartError{stage, error.code});
    }
    socket_ = std::move(*listening);

    shared_->stopping = false;
    try {
        acceptor_ = std::thread([shared = shared_, &socket = *socket_] { acceptLoop(shared, socket); });
    } catch (const std::system_error& e) {
        socket_.reset();
        return tl::unexpected(StartError{Stage::thread, e.code().value()});
    }
    localPort_ = socket_->port();
    return {};
}

void KavoControlAPIListener::stop() {
    if (!acceptor_.joinable()) return;
    shared_->stopping = true;
    shared_->wakeAcceptor();
    acceptor_.join();
    socket_.reset();
}

void KavoControlAPIListener::serveConnection(std::shared_ptr<Shared> shared, int fd) {
    ConnectionJob::run(fd, shared->limits, shared->handler);
    if (shared->activeConnections.fetch_sub(1) >= shared->limits.maxConnections) shared->wakeAcceptor();
}

// Accepts until no connection is pending or the connection cap is reached.
KavoControlAPIListener::AcceptOutcome KavoControlAPIListener::drainIncomingConnections(
    const std::shared_ptr<Shared>& shared, const LoopbackListeningSocket& socket) {
    while (shared->activeConnections.load() < shared->limits.maxConnections) {
        const auto accepted = socket.accept(false);
        if (!accepted) {
            return accepted.error().kind == LoopbackListeningSocket::AcceptError::Kind::shortOfResources
                       ? AcceptOutcome::shortOfResources
                       : AcceptOutcome::drained;
        }
        const int fd = *accepted;
        LoopbackSockets::setTimeouts(fd, shared->limits.ioTimeout);
        shared->activeConnections.fetch_add(1);
        try {
            std::thread(serveConnection, shared, fd).detach();
        } catch (const std::system_error&) {
            shared->activeConnections.fetch_sub(1);
            ::close(fd);
            return AcceptOutcome::shortOfResources;
        }
    }
    return AcceptOutcome::drained;
}

// The pending connection stays queued while descriptors or threads are short, so the listening
// socket stays readable: back off instead of polling it again at once.
void KavoControlAPIListener::acceptLoop(const std::shared_ptr<Shared>& shared, const LoopbackListeningSocket& socket) {
    std::optional<Clock::time_point> backoffUntil;
    for (;;) {
        if (backoffUntil && Clock::now() >= *backoffUntil) backoffUntil.reset();
        const bool accepting = !backoffUntil && shared->activeConnections.load() < shared->limits.maxConnections;
        pollfd fds[2] = {{shared->wakeFD, POLLIN, 0}, {accepting ? socket.fd() : -1, POLLIN, 0}};
        const int timeout = backoffUntil ? LoopbackSockets::pollTimeout(*backoffUntil, descriptorShortageBackoff) : -1;
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] auto n = ::read(shared->wakeFD, &count, sizeof count);
            if (shared->stopping) return;
        }
        if (fds[1].revents & POLLIN && drainIncomingConnections(shared, socket) == AcceptOutcome::shortOfResources) {
            backoffUntil = Clock::now() + descriptorShortageBackoff;
        }
    }
}

}  // namespace vorn
