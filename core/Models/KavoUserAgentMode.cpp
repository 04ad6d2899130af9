#include "core/Models/KavoUserAgentMode.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

std::string resolvedUserAgent(KavoUserAgentMode mode, const std::optional<std::string>& customValue) {
    switch (mode) {
        case KavoUserAgentMode::chromeDesktop:
            return std::string(defaultChromeUserAgent);
        case KavoUserAgentMode::custom: {
            auto text = UnicodeText::trimmed(customValue.value_or(std::string()));
            if (!text.empty()) return std::string(text);
            break;
        }
        case KavoUserAgentMode::safariDesktop:
            break;
    }
    return std::string(defaultSafariUserAgent);
}

}  // namespace vorn
