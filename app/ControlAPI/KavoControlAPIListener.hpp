#pragma once

#include "app/ControlAPI/KavoControlAPIConnection.hpp"
#include "app/ControlAPI/KavoSocketWatch.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "kit/System/LoopbackListeningSocket.hpp"

#include <tl/expected.hpp>

#include <map>
#include <memory>
#include <optional>

namespace vorn {

// The socket half of the Control API, on the main loop with no thread of its own: it accepts on
// 127.0.0.1 and serves each connection side by side, one request each. Main thread only.
class KavoControlAPIListener {
public:
    using Limits = KavoControlAPIConnection::Limits;
    using Responder = KavoControlAPIConnection::Responder;
    using RequestHandler = KavoControlAPIConnection::RequestHandler;

    struct StartError {
        enum class Stage { socket, bind, listen } stage;
        int code;  // errno
    };

    explicit KavoControlAPIListener(RequestHandler handler);
    KavoControlAPIListener(RequestHandler handler, Limits limits);
    // Closes the listening socket and every connection; no handler runs afterwards.
    ~KavoControlAPIListener();
    KavoControlAPIListener(const KavoControlAPIListener&) = delete;
    KavoControlAPIListener& operator=(const KavoControlAPIListener&) = delete;

    // Stops any running listener first. Port 0 picks a free port (tests).
    tl::expected<void, StartError> start(int port);
    // Closes the listening socket; connections already accepted run to their end.
    void stop();
    bool isListening() const { return socket_.has_value(); }
    // The port actually bound by the last successful start.
    int localPort() const { return localPort_; }

private:
    void acceptPending();
    // Watches the listening socket while it is open, no back-off runs and the cap leaves room.
    void updateWatch();
    void ended(KavoControlAPIConnection* connection);

    const RequestHandler handler_;
    const Limits limits_;
    std::map<KavoControlAPIConnection*, std::unique_ptr<KavoControlAPIConnection>> connections_;
    std::optional<LoopbackListeningSocket> socket_;
    std::unique_ptr<KavoSocketWatch> watch_;
    GLibScheduler scheduler_;
    TimerHandle backoff_;
    int localPort_ = 0;
};

}  // namespace vorn
