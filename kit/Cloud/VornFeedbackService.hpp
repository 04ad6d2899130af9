#pragma once

#include "kit/Cloud/VornAppBundle.hpp"

#include <string>
#include <string_view>

namespace vorn {

// Feedback to the maker: the web feedback form, and notes posted directly with screenshots.
class VornFeedbackService {
public:
    // The first non-blank of the bundle's display name, its name and its process name, trimmed;
    // else `fallback` as given.
    static std::string resolvedCurrentAppName(const VornAppBundle& bundle, std::string_view fallback);
};

}  // namespace vorn
