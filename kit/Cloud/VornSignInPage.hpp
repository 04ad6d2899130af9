#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// One of the small pages that answer the browser on the sign-in's loopback port: its status and
// its HTML.
struct VornSignInPage {
    // `gatewayFailed`: the code could not be redeemed for a reason of the gateway's or the network's,
    // not of the code's.
    enum class Kind { declined, missingCode, stateMismatch, connected, rejectedCode, gatewayFailed };

    int status = 400;
    std::string html;

    // The page in `language`, which its root element names with its direction; `message`, when given, is shown escaped
    // above the page's own message: the portal's reason (the declined page), or what went wrong (the failed gateway).
    static VornSignInPage of(Kind kind, VornLanguage language, const std::string& message = {});
};

}  // namespace vorn
