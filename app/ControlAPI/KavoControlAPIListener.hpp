#pragma once

#include "app/ControlAPI/ParsedHTTPRequest.hpp"
#include "kit/System/LoopbackListeningSocket.hpp"

#include <tl/expected.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vorn {

// The socket half of the Control API: one acceptor thread on 127.0.0.1, one thread per
// connection that reads exactly one request with blocking, time-limited reads, hands it to the
// main loop and writes the answer back before closing.
class KavoControlAPIListener {
public:
    struct Limits {
        size_t readChunk = 16 * 1024;
        size_t maxRequestBytes = 512 * 1024;
        std::chrono::milliseconds ioTimeout{5000};
        // A client that trickles bytes never hits the per-read time-out; this bounds the whole read.
        std::chrono::milliseconds requestDeadline{10000};
        // Above this many open connections the acceptor waits, so descriptors and threads stay bounded.
        size_t maxConnections = 128;
        // After the answer: how long unread request bytes are drained so the close does not reset it.
        std::chrono::milliseconds drainTimeout{1000};
    };

    struct StartError {
        enum class Stage { socket, bind, listen, thread } stage;
        int code;  // errno
    };

    // Gives the answer bytes to write, or none to close without an answer; any thread, once.
    using Responder = std::function<void(std::optional<std::string> answer)>;
    // Called on the main loop with each complete request.
    using RequestHandler = std::function<void(ParsedHTTPRequest request, Responder respond)>;

    explicit KavoControlAPIListener(RequestHandler handler);
    KavoControlAPIListener(RequestHandler handler, Limits limits);
    ~KavoControlAPIListener();
    KavoControlAPIListener(const KavoControlAPIListener&) = delete;
    KavoControlAPIListener& operator=(const KavoControlAPIListener&) = delete;

    // Stops any running listener first. Port 0 picks a free port (tests).
    tl::expected<void, StartError> start(int port);
    // Closes the listening socket; connections already accepted run to their end.
    void stop();
    bool isListening() const { return acceptor_.joinable(); }
    // The port actually bound by the last successful start.
    int localPort() const { return localPort_; }

private:
    struct Shared;
    enum class AcceptOutcome { drained, shortOfResources };
    static void acceptLoop(const std::shared_ptr<Shared>& shared, const LoopbackListeningSocket& socket);
    static AcceptOutcome drainIncomingConnections(const std::shared_ptr<Shared>& shared,
                                                  const LoopbackListeningSocket& socket);
    static void serveConnection(std::shared_ptr<Shared> shared, int fd);

    std::shared_ptr<RequestHandler> handler_;
    std::shared_ptr<Shared> shared_;
    // Declared before the acceptor, which reads it until it is joined.
    std::optional<LoopbackListeningSocket> socket_;
    std::thread acceptor_;
    int localPort_ = 0;
};

}  // namespace vorn
