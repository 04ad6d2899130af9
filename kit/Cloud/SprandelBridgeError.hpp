#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornTransportError.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Why a call to the sibling agent browser failed: the bridge's own errors (domain "SprandelBridge"
// with a numeric code), an answer outside 2xx (its status as the code), or the transport's error.
struct SprandelBridgeError {
    static constexpr std::string_view domain = "SprandelBridge";

    enum class Kind {
        missingToken,    // 401: no token file, or one of 15 characters or fewer
        invalidPath,     // 400: the path does not form a URL
        noHTTPAnswer,    // 502
        unwritableBody,  // the body cannot be written as JSON (text that is not UTF-8); nothing is sent
        httpStatus,      // the answer's status, with its `error` text when it has one
        transport,
    };

    Kind kind = Kind::transport;
    long code = 0;
    std::string serverMessage{};  // httpStatus: the agent browser's own words, else "HTTP <status>"
    std::optional<VornTransportError> transportError{};

    static SprandelBridgeError of(Kind kind);
    static SprandelBridgeError status(long code, std::string serverMessage);
    static SprandelBridgeError transport(VornTransportError error);

    bool operator==(const SprandelBridgeError&) const = default;
    std::string localizedDescription(VornLanguage language) const;
};

}  // namespace vorn
