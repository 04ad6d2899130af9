#pragma once

#include "app/ControlAPI/ParsedHTTPRequest.hpp"
#include "app/Interfaces/KavoAgentActions.hpp"
#include "app/Interfaces/KavoAgentBrowserHealth.hpp"
#include "app/ViewModels/Needs/KavoControlAPIWorkspace.hpp"
#include "kit/System/Clock.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// Turns one Control API request into a status and a JSON payload: the health check without a
// token, the constant-time token check before any route is looked up, then the route table.
// Main thread only; never fails.
class KavoControlAPIRouter {
public:
    using Respond = std::function<void(int status, nlohmann::json payload)>;
    static constexpr std::chrono::seconds healthCacheLifetime{5};

    // No token (the token could not be made) means every guarded route answers 401.
    KavoControlAPIRouter(KavoControlAPIWorkspace workspace, KavoAgentActions& driver,
                         std::optional<std::string> bearerToken, KavoAgentBrowserHealth& browser, const Clock& clock,
                         std::string appVersion);

    void routeRequest(const ParsedHTTPRequest& request, Respond respond);
    void setBoundPort(int port) { boundPort_ = port; }

private:
    void answerHealth(Respond respond);
    bool isAuthorized(const ParsedHTTPRequest& request) const;
    void dispatch(const ParsedHTTPRequest& request, const nlohmann::json& body, Respond respond);

    KavoControlAPIWorkspace workspace_;
    KavoAgentActions& driver_;
    const std::optional<std::string> expectedAuthorization_;
    KavoAgentBrowserHealth& browser_;
    const Clock& clock_;
    const std::string appVersion_;
    int boundPort_;
    bool cachedBrowserConnected_ = false;
    std::optional<std::chrono::steady_clock::time_point> cachedBrowserCheckedAt_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
