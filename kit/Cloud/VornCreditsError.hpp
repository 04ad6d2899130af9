#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Why a credits operation (a gateway call or a sign-in) did not succeed, with its English and
// Turkish text. It keeps the kind and its values, not a text: the text is written in the language of
// the moment it is shown.
struct VornCreditsError {
    enum class Kind {
        insufficientCredits,   // the account's credits do not cover a request
        serverError,           // the gateway answered with an error status; told by the status's kind alone
        signInFailed,          // the portal refused the sign-in; `message` is its own reason
        invalidGatewayURL,     // the gateway address plus path is not a URL
        notSignedIn,           // no account token is saved
        unauthorized,          // the gateway refused the token (401)
        signInTimedOut,        // the browser sign-in did not finish in time
        noSecureRandom,        // the system gave no secure random numbers for the sign-in's secrets
        callbackNotListening,  // the loopback port for the browser's answer could not be opened
        callbackPortUnknown,   // the loopback port was opened but its number could not be read
        invalidToken,          // a pasted token is not one
        deviceDenied,          // the device sign-in was denied
        deviceCodeExpired,     // the device sign-in's code expired before it was approved
    };

    Kind kind = Kind::notSignedIn;
    std::optional<std::int64_t> availableMicros{};  // insufficientCredits, when known
    long status = 0;                                // serverError
    std::string message{};  // serverError: a plain-text excerpt of the answer, for the log; signInFailed

    static VornCreditsError insufficientCredits(std::optional<std::int64_t> availableMicros);
    // Keeps of the answer's body only a plain-text excerpt (PlainTextExcerpt), never its markup.
    static VornCreditsError serverError(long status, std::string_view body);
    static VornCreditsError signInFailed(std::string message);
    static VornCreditsError of(Kind kind);

    bool operator==(const VornCreditsError&) const = default;

    std::string localizedDescription(VornLanguage language) const;
    // What the gateway answered, for the log ("HTTP 503: Service Unavailable"): nothing for the other kinds,
    // whose text says it all.
    std::optional<std::string> detail() const;
};

}  // namespace vorn
