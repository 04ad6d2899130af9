#pragma once

#include "app/ControlAPI/KavoSocketWatch.hpp"
#include "app/ControlAPI/ParsedHTTPRequest.hpp"
#include "kit/System/GLibScheduler.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// One Control API connection, served on the main loop without blocking: it reads exactly one
// request within its limits, hands it to the handler, writes the answer and closes once the
// client has read it. Bad input is answered here: a head left unfinished gets a 400, a request
// over the size limit a 413, and a connection that sends nothing is closed without a word.
class KavoControlAPIConnection {
public:
    struct Limits {
        size_t readChunk = 16 * 1024;
        size_t maxRequestBytes = 512 * 1024;
        // How long the client may stay quiet while its request or the answer is under way.
        std::chrono::milliseconds ioTimeout{5000};
        // A client that trickles bytes never goes quiet for long; this bounds the whole read.
        std::chrono::milliseconds requestDeadline{10000};
        // Above this many open connections the listener takes no more until one ends.
        size_t maxConnections = 128;
        // After the answer: how long unread request bytes are drained so the close does not reset it.
        std::chrono::milliseconds drainTimeout{1000};
    };

    // Gives the answer bytes to write, or none to close without an answer; any thread, once.
    using Responder = std::function<void(std::optional<std::string> answer)>;
    // Called on the main loop with the complete request; dropping every copy of the responder
    // unanswered closes the connection without an answer.
    using RequestHandler = std::function<void(ParsedHTTPRequest request, Responder respond)>;

    // Takes the non-blocking socket; `ended` runs on a later iteration once the connection is
    // closed, and may destroy it. The handler must outlive the connection.
    KavoControlAPIConnection(int fd, const Limits& limits, const RequestHandler& handler,
                             std::function<void(KavoControlAPIConnection*)> ended);
    ~KavoControlAPIConnection();
    KavoControlAPIConnection(const KavoControlAPIConnection&) = delete;
    KavoControlAPIConnection& operator=(const KavoControlAPIConnection&) = delete;

private:
    struct PendingAnswer;

    void read();
    // The request is in, too large, or will not come: answer it, route it or end without a word.
    void finishReading();
    void route(ParsedHTTPRequest request);
    void answer(std::optional<std::string> bytes);
    void write();
    // Stops sending and reads what the client still sends, so that the close resets nothing.
    void drain();
    void drainSome();
    void close();
    void armTimer(std::chrono::milliseconds delay, void (KavoControlAPIConnection::*onExpiry)());

    const int fd_;
    const Limits& limits_;
    const RequestHandler& handler_;
    const std::function<void(KavoControlAPIConnection*)> ended_;
    const std::chrono::steady_clock::time_point readDeadline_;
    std::string received_;
    std::optional<ParsedHTTPRequest> request_;
    std::string outgoing_;
    size_t written_ = 0;
    size_t drained_ = 0;
    bool closed_ = false;
    std::unique_ptr<KavoSocketWatch> watch_;
    GLibScheduler scheduler_;
    TimerHandle timer_;
    TimerHandle ending_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
