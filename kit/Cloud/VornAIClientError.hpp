#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <optional>
#include <string>

namespace vorn {

// A failed AI request as the back end or the client saw it, with its text in English and Turkish.
struct VornAIClientError {
    enum class Kind {
        appBudgetExceeded,    // 402 naming "app_budget_exceeded": the app's spending cap is reached
        insufficientCredits,  // any other 402
        httpError,            // any other answer outside 2xx
        invalidEndpoint,      // the endpoint text is not a URL
        missingAPIKey,        // the provider needs a key or token and none is there
        emptyResponse,        // the answer carried no usable text, or was no JSON object
    };

    Kind kind = Kind::emptyResponse;
    std::optional<std::string> app{};     // appBudgetExceeded
    std::optional<std::string> detail{};  // appBudgetExceeded, insufficientCredits: the server's message
    long statusCode = 0;                  // httpError
    std::string message{};                // httpError: at most 300 characters

    static VornAIClientError appBudgetExceeded(std::optional<std::string> app, std::optional<std::string> detail);
    static VornAIClientError insufficientCredits(std::optional<std::string> detail);
    static VornAIClientError httpError(long statusCode, std::string message);
    static VornAIClientError of(Kind kind);

    bool operator==(const VornAIClientError&) const = default;

    std::string localizedDescription(VornLanguage language) const;
};

}  // namespace vorn
