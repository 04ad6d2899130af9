#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <string>

namespace vorn {

// One of the small pages that answer the browser on the sign-in's loopback port: its status and
// its HTML.
struct VornSignInPage {
    enum class Kind { declined, missingCode, stateMismatch, connected, rejectedCode };

    int status = 400;
    std::string html;

    // The page in `language`; `message` replaces the page's own message where the page shows
    // outside text (the declined page), escaped.
    static VornSignInPage of(Kind kind, VornLanguage language, const std::string& message = {});
};

}  // namespace vorn
