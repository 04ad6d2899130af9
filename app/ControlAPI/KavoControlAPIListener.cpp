/*
 * Accepts connections from the listening socket and owns them in a map until they report their
 * end. updateWatch() decides whether the socket is watched; a successful start, a round of
 * accepting, the end of a back-off and the end of a connection each call it, since each can change
 * its conditions.
 */
#include "app/ControlAPI/KavoControlAPIListener.hpp"

namespace vorn {
namespace {

constexpr int backlog = 32;
constexpr std::chrono::milliseconds descriptorShortageBackoff{100};

}  // namespace

KavoControlAPIListener::KavoControlAPIListener(RequestHandler handler)
    : KavoControlAPIListener(std::move(handler), Limits{}) {}

KavoControlAPIListener::KavoControlAPIListener(RequestHandler handler, Limits limits)
    : handler_(std::move(handler)), limits_(limits) {}

KavoControlAPIListener::~KavoControlAPIListener() {
    stop();
    // Connections refer to handler_ and limits_ and call back into this object, so they go while
    // it is still whole.
    connections_.clear();
}

tl::expected<void, KavoControlAPIListener::StartError> KavoControlAPIListener::start(int port) {
    // The old socket is closed first, so a failed open leaves the listener stopped rather than on
    // its former port.
    stop();
    auto listening = LoopbackListeningSocket::open(port, backlog);
    if (!listening) {
        using OpenStage = LoopbackListeningSocket::OpenError::Stage;
        using Stage = StartError::Stage;
        const auto& error = listening.error();
        const auto stage = error.stage == OpenStage::socket ? Stage::socket
                           : error.stage == OpenStage::bind ? Stage::bind
                                                            : Stage::listen;
        return tl::unexpected(StartError{stage, error.code});
    }
    socket_ = std::move(*listening);
    localPort_ = socket_->port();
    updateWatch();
    return {};
}

void KavoControlAPIListener::stop() {
    watch_.reset();
    backoff_.cancel();
    socket_.reset();
}

// Accepts until no connection is pending or the connection cap is reached. While descriptors
// are short the pending connection stays queued and the socket readable: back off instead of
// trying again at once.
void KavoControlAPIListener::acceptPending() {
    while (socket_ && connections_.size() < limits_.maxConnections) {
        const auto accepted = socket_->accept(true);
        if (!accepted) {
            if (accepted.error().kind == LoopbackListeningSocket::AcceptError::Kind::shortOfResources) {
                backoff_ = scheduler_.after(descriptorShortageBackoff, [this] {
                    // updateWatch() takes an active back-off as a reason not to watch, so the
                    // handle is cleared first.
                    backoff_ = TimerHandle();
                    updateWatch();
                });
            }
            break;
        }
        auto connection = std::make_unique<KavoControlAPIConnection>(
            *accepted, limits_, handler_, [this](KavoControlAPIConnection* done) { ended(done); });
        connections_.emplace(connection.get(), std::move(connection));
    }
    // At the cap this removes the watch; a queued connection would otherwise keep waking the loop
    // with nothing accepted.
    updateWatch();
}

void KavoControlAPIListener::updateWatch() {
    const bool accepting = socket_ && !backoff_.active() && connections_.size() < limits_.maxConnections;
    if (!accepting) {
        watch_.reset();
    } else if (!watch_) {
        watch_ = std::make_unique<KavoSocketWatch>(socket_->fd(), G_IO_IN, [this] { acceptPending(); });
    }
}

void KavoControlAPIListener::ended(KavoControlAPIConnection* connection) {
    // Destroys the connection whose callback led here, so the pointer is dead from now on. With
    // the default cap, going from 128 to 127 lets an open socket be watched again.
    connections_.erase(connection);
    updateWatch();
}

}  // namespace vorn
