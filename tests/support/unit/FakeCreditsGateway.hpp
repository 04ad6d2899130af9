#pragma once

#include "support/unit/RecordingHttpServer.hpp"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

// The maker's credits service on 127.0.0.1, both faces: the gateway's account API (device
// sign-in, connect-code redemption with its PKCE check, profile, budgets, model list, logout,
// and the chat completions it bills to the account) and the portal's connect page, which sends
// the browser back to the app's loopback address.
// One account with one valid token. A reply queued for a route is served once, before the
// route's own behaviour, so a test can stage errors, hangs and broken answers.
class FakeCreditsGateway {
public:
    using Reply = RecordingHttpServer::Response;
    using Request = RecordingHttpServer::Request;

    static constexpr const char* validToken = "tok-valid-123";

    FakeCreditsGateway();

    std::string baseURL() const;
    // Queued for "METHOD /path" (the path without its query), served first in order.
    void queue(const std::string& route, Reply reply);
    // Device polls answer these error codes in turn ("authorization_pending", …), then grant.
    void setDevicePolls(std::vector<std::string> errorCodes);
    // What the connect page puts into the redirect instead of a fresh code and the given state:
    // each pair replaces (or, with an empty value, removes) a query item.
    void setConnectRedirectOverrides(std::map<std::string, std::optional<std::string>> overrides);

    nlohmann::json profile = {{"email", "ada@example.com"},
                              {"available_micros", 2'500'000},
                              {"held_micros", 0},
                              {"credit_unit_micros", 1000},
                              {"app_budgets", nlohmann::json::array()}};
    nlohmann::json models = {
        {"credit_unit_micros", 1000}, {"aliases", {"fast"}}, {"providers", nlohmann::json::array()}};
    // What a chat completion answers, and the balance in US dollars it reports left after the charge.
    std::string chatReply = "Hello from the gateway.";
    double balanceAfterChat = 2.25;

    std::vector<Request> requests() const { return server_.requests(); }
    std::vector<Request> requestsTo(const std::string& route) const;
    static std::string routeOf(const Request& request);

private:
    Reply handle(const Request& request);
    Reply connectPage(const Request& request);
    Reply redeem(const Request& request);
    Reply poll();
    Reply chatCompletion() const;

    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Reply>> queued_;
    std::deque<std::string> polls_;
    std::map<std::string, std::optional<std::string>> redirectOverrides_;
    std::map<std::string, std::string> challengesByCode_;
    int nextCode_ = 1;
    RecordingHttpServer server_;
};

// The decoded query items of a URL or request target.
std::map<std::string, std::string> queryItems(const std::string& target);

// The code challenge of a verifier: SHA-256, base64url without padding.
std::string pkceChallenge(const std::string& verifier);

}  // namespace vorn::test
