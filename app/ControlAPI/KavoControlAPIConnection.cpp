/*
 * Moves one socket through reading, routing, writing, draining and closing, with one watch and one
 * timer that the phases take over in turn. End of stream, time-out, an oversized request and a
 * complete request all meet in finishReading(), which drops both before it decides, so no time-out
 * runs while the handler works. The handler's answer returns through PendingAnswer, which shares
 * alive_ so that an answer arriving after destruction is dropped.
 */
#include "app/ControlAPI/KavoControlAPIConnection.hpp"

#include "app/ControlAPI/KavoHTTPRequestParser.hpp"
#include "app/ControlAPI/KavoHTTPResponseEncoder.hpp"
#include "kit/System/MainThread.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace vorn {
namespace {

using std::chrono::milliseconds;

// Draining stops after this much, so a client that never stops sending cannot hold a connection.
constexpr size_t maxDrainBytes = 4 * 1024 * 1024;

std::string errorAnswer(int status, const char* message) {
    return KavoHTTPResponseEncoder::encodeHTTPResponse(status, {{"ok", false}, {"error", message}});
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

// The one answer a routed request gets: the first the handler gives, or none once it drops
// every copy of its responder. It reaches the connection on the main loop, if it still exists.
struct KavoControlAPIConnection::PendingAnswer {
    PendingAnswer(std::shared_ptr<bool> alive, KavoControlAPIConnection* connection)
        : alive(std::move(alive)), connection(connection) {}
    ~PendingAnswer() { give(std::nullopt); }

    void give(std::optional<std::string> bytes) {
        // The flag lets the first caller from any thread through; later calls, including the
        // destructor's after a normal answer, stop here.
        if (answered.test_and_set()) return;
        // Copies the fields instead of capturing this, because the posted closure can run after
        // this object is gone.
        auto deliver = [alive = alive, connection = connection, bytes = std::move(bytes)]() mutable {
            if (*alive) connection->answer(std::move(bytes));
        };
        if (MainThread::isCurrent()) {
            deliver();
        } else {
            MainThread::post(std::move(deliver));
        }
    }

    const std::shared_ptr<bool> alive;
    KavoControlAPIConnection* const connection;
    std::atomic_flag answered;
};

KavoControlAPIConnection::KavoControlAPIConnection(int fd, const Limits& limits, const RequestHandler& handler,
                                                   std::function<void(KavoControlAPIConnection*)> ended)
    : fd_(fd),
      limits_(limits),
      handler_(handler),
      ended_(std::move(ended)),
      readDeadline_(std::chrono::steady_clock::now() + limits.requestDeadline) {
    watch_ = std::make_unique<KavoSocketWatch>(fd_, G_IO_IN, [this] { read(); });
    armTimer(std::min(limits_.ioTimeout, limits_.requestDeadline), &KavoControlAPIConnection::finishReading);
}

KavoControlAPIConnection::~KavoControlAPIConnection() {
    *alive_ = false;
    // The watch goes before the descriptor is closed, so the loop is not left watching a number
    // the system may hand out again.
    watch_.reset();
    if (!closed_) ::close(fd_);
}

void KavoControlAPIConnection::read() {
    std::string chunk(limits_.readChunk, '\0');
    const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), 0);
    if (n < 0 && wouldBlock(errno)) return;
    if (n <= 0) return finishReading();
    received_.append(chunk.data(), static_cast<size_t>(n));
    if (received_.size() > limits_.maxRequestBytes) return finishReading();
    request_ = KavoHTTPRequestParser::tryParseHTTPRequest(received_);
    if (request_) return finishReading();
    // A read that leaves the request incomplete renews the quiet time-out, but not past the
    // deadline: with the defaults, data arriving at 8 s gets a timer of 2000 ms rather than 5000.
    // A deadline already passed gives 0.
    const auto left = std::chrono::duration_cast<milliseconds>(readDeadline_ - std::chrono::steady_clock::now());
    armTimer(std::clamp(left, milliseconds(0), limits_.ioTimeout), &KavoControlAPIConnection::finishReading);
}

void KavoControlAPIConnection::finishReading() {
    watch_.reset();
    timer_.cancel();
    if (received_.size() > limits_.maxRequestBytes) return answer(errorAnswer(413, "Payload too large"));
    if (request_) return route(std::move(*request_));
    if (received_.empty()) return answer(std::nullopt);
    answer(errorAnswer(400, "Malformed HTTP request"));
}

void KavoControlAPIConnection::route(ParsedHTTPRequest request) {
    auto pending = std::make_shared<PendingAnswer>(alive_, this);
    try {
        // The handler may answer before it returns, and on the main thread the answer path then
        // runs inside this call. A throw after that changes nothing, since give() accepts one
        // answer.
        handler_(std::move(request), [pending](std::optional<std::string> bytes) { pending->give(std::move(bytes)); });
    } catch (...) {
        pending->give(std::nullopt);
    }
}

void KavoControlAPIConnection::answer(std::optional<std::string> bytes) {
    if (!bytes) return drain();
    outgoing_ = std::move(*bytes);
    write();
}

void KavoControlAPIConnection::write() {
    while (written_ < outgoing_.size()) {
        // MSG_NOSIGNAL turns a vanished client into an error return; without it SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(fd_, outgoing_.data() + written_, outgoing_.size() - written_, MSG_NOSIGNAL);
        if (n > 0) {
            written_ += static_cast<size_t>(n);
        } else if (n < 0 && wouldBlock(errno)) {
            // The first block creates the watch and later ones reuse it, while the timer starts
            // anew each time, so a slow client that keeps reading is not cut off.
            if (!watch_) watch_ = std::make_unique<KavoSocketWatch>(fd_, G_IO_OUT, [this] { write(); });
            // A client that stops reading gives up its answer after the time-out.
            return armTimer(limits_.ioTimeout, &KavoControlAPIConnection::close);
        } else {
            break;  // the client is gone; the rest of the answer is dropped
        }
    }
    drain();
}

void KavoControlAPIConnection::drain() {
    ::shutdown(fd_, SHUT_WR);
    watch_ = std::make_unique<KavoSocketWatch>(fd_, G_IO_IN, [this] { drainSome(); });
    // Set once for the whole drain: drainSome() does not renew it, so a steady trickle cannot
    // extend it.
    armTimer(limits_.drainTimeout, &KavoControlAPIConnection::close);
}

void KavoControlAPIConnection::drainSome() {
    char sink[4096];
    for (;;) {
        const ssize_t n = ::recv(fd_, sink, sizeof sink, 0);
        if (n < 0 && wouldBlock(errno)) return;
        if (n <= 0) return close();
        drained_ += static_cast<size_t>(n);
        if (drained_ >= maxDrainBytes) return close();
    }
}

void KavoControlAPIConnection::close() {
    if (closed_) return;
    closed_ = true;
    watch_.reset();
    timer_.cancel();
    ::close(fd_);
    // The callback may destroy this object, and close() is called from inside other member
    // functions, so the call is left to the loop instead of being made here.
    ending_ = scheduler_.after(milliseconds(0), [this] { ended_(this); });
}

void KavoControlAPIConnection::armTimer(milliseconds delay, void (KavoControlAPIConnection::*onExpiry)()) {
    timer_ = scheduler_.after(delay, [this, onExpiry] { (this->*onExpiry)(); });
}

}  // namespace vorn
