#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// Why a credits operation (a gateway call or a sign-in) did not succeed, with its English and
// Turkish text.
struct VornCreditsError {
    enum class Kind {
        insufficientCredits,  // the account's credits do not cover a request
        serverError,          // the gateway answered with an error status
        signInFailed,         // a sign-in step failed; `message` is the finished text
        invalidGatewayURL,    // the gateway address plus path is not a URL
        notSignedIn,          // no account token is saved
        unauthorized,         // the gateway refused the token (401)
        signInTimedOut,       // the browser sign-in did not finish in time
    };

    Kind kind = Kind::notSignedIn;
    std::optional<std::int64_t> availableMicros{};  // insufficientCredits, when known
    long status = 0;                                // serverError
    std::string message{};                          // serverError, signInFailed

    static VornCreditsError insufficientCredits(std::optional<std::int64_t> availableMicros);
    static VornCreditsError serverError(long status, std::string message);
    static VornCreditsError signInFailed(std::string message);
    static VornCreditsError of(Kind kind);

    bool operator==(const VornCreditsError&) const = default;

    std::string localizedDescription(VornLanguage language) const;
    std::string errorDescription() const { return localizedDescription(VornLanguage::current()); }
};

}  // namespace vorn
