#pragma once

#include "kit/Cloud/VornAIClientError.hpp"
#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAICreditsAccount.hpp"
#include "kit/System/HttpExchange.hpp"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace vorn {

// How the AI client and the agent engine reach a chat back end: the endpoint check, the credential
// of each provider, and the request with its headers. Runs on the request's worker thread, since
// reading the saved gateway token may touch the account file.
class VornAIChatExchange {
public:
    static constexpr std::chrono::seconds requestTimeout{90};
    static constexpr std::chrono::seconds streamingTimeout{180};

    // POST of `body` to the configured endpoint, used exactly as stored. Fails with
    // `invalidEndpoint` when the endpoint is not an http or https URL, and with `missingAPIKey`
    // when the provider needs a key or token and none is there; nothing is sent then.
    // `streaming` asks an OpenAI-style back end for server-sent events.
    static tl::expected<HttpRequest, VornAIClientError> makeRequest(const VornAIConfig& config,
                                                                    const std::optional<std::string>& apiKey,
                                                                    const VornAICreditsAccount* account,
                                                                    const nlohmann::json& body, bool streaming);
};

}  // namespace vorn
