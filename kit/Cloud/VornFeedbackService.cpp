#include "kit/Cloud/VornFeedbackService.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

std::string VornFeedbackService::resolvedCurrentAppName(const VornAppBundle& bundle, std::string_view fallback) {
    for (const auto& candidate : {bundle.displayName, bundle.name, std::optional<std::string>(bundle.processName)}) {
        if (!candidate) continue;
        const auto trimmed = UnicodeText::trimmed(*candidate);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::string(fallback);
}

}  // namespace vorn
