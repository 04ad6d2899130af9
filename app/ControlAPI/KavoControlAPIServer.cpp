/*
 * Ties the API together: the listener passes requests to the router, and the router's JSON answers
 * are encoded into HTTP bytes on the way back. The token is obtained once at construction and
 * stays fixed, so a change in the store folder leads to keepToken() rather than to a reload.
 * start() and stop() act on the listener and the running flag, while the router and token outlast
 * them.
 */
#include "app/ControlAPI/KavoControlAPIServer.hpp"

#include "app/ControlAPI/KavoHTTPResponseEncoder.hpp"
#include "core/Services/KavoControlAPIContract.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

#include <fmt/format.h>

namespace vorn {
namespace {

constexpr std::string_view logCategory = "agent-api";

std::optional<std::string> loadToken(const std::filesystem::path& storeDirectory, VornAppLogger& logger) {
    auto token = KavoControlAPIContract::loadOrCreateToken(storeDirectory);
    if (token) return *token;
    // The server goes on without a token; the router then refuses everything except the health
    // check.
    logger.error("Control API token could not be created: " + token.error(), logCategory);
    return std::nullopt;
}

}  // namespace

// The members must be declared in the order storeDirectory_, token_, router_: initialization
// follows declaration order, and each of them feeds the next.
KavoControlAPIServer::KavoControlAPIServer(KavoControlAPIWorkspace workspace, KavoAgentActions& driver,
                                           KavoAgentBrowserHealth& browser, const Clock& clock, VornAppLogger& logger,
                                           KavoDataChangedSource* storeFolder)
    : logger_(logger),
      storeDirectory_(workspace.storeDirectory),
      token_(loadToken(storeDirectory_, logger)),
      router_(workspace, driver, token_, browser, clock, VornAppVersion::current().shortVersion),
      listener_([this](ParsedHTTPRequest request, KavoControlAPIListener::Responder respond) {
          // The inner callback owns the responder, so if the router drops it uncalled, the
          // connection ends without an answer.
          router_.routeRequest(request, [respond = std::move(respond)](int status, nlohmann::json payload) {
              respond(KavoHTTPResponseEncoder::encodeHTTPResponse(status, payload));
          });
      }),
      boundPort_(KavoControlAPIContract::defaultPort) {
    if (storeFolder) storeFolderChanges_ = storeFolder->observe([this] { keepToken(); });
}

void KavoControlAPIServer::keepToken() const {
    if (!token_) return;
    if (auto kept = KavoControlAPIContract::keepToken(storeDirectory_, *token_); !kept)
        logger_.warn("The Control API token could not be written back: " + kept.error(), logCategory);
}

void KavoControlAPIServer::start(int port) {
    // Clears isRunning_ up front, so the early return after a failed start leaves it false;
    // boundPort_ then keeps its former value.
    stop();
    const auto started = listener_.start(port);
    if (!started) {
        using Stage = KavoControlAPIListener::StartError::Stage;
        const int code = started.error().code;
        switch (started.error().stage) {
            case Stage::socket:
                logger_.warn(fmt::format("Failed to create Control API socket (errno {})", code), logCategory);
                break;
            case Stage::bind:
                logger_.warn(fmt::format("Control API failed to bind 127.0.0.1:{} (errno {})", port, code),
                             logCategory);
                break;
            case Stage::listen:
                logger_.warn(fmt::format("Control API listen failed on port {} (errno {})", port, code), logCategory);
                break;
        }
        return;
    }
    // The port asked for may be 0, so the real one is read back and handed to the router, which
    // reports it in the health answer.
    boundPort_ = listener_.localPort();
    router_.setBoundPort(boundPort_);
    isRunning_ = true;
    logger_.info(fmt::format("Control API listening on 127.0.0.1:{}", boundPort_), logCategory);
}

void KavoControlAPIServer::stop() {
    // Connections already accepted carry on, so requests can still reach the router after this.
    listener_.stop();
    isRunning_ = false;
}

}  // namespace vorn
