#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The scripts injected into every service page and the name of the handler they post to.
// Pure: no state, callable from any thread.
class KavoWebBridgeScript {
public:
    static constexpr std::string_view messageHandlerName = "vornKavoBridge";

    // The document-start script for one web view. `secret` (see KavoBridgeSecret) travels with
    // every message so the host can drop what other frames post to the same handler.
    static std::string documentStartScript(bool initiallyMuted, bool preferDarkColorScheme, std::string_view secret);
    static std::string setMutedScript(bool muted);
    // Nothing for CSS that is empty after trimming.
    static std::optional<std::string> customCSSInjectionScript(std::string_view css);
};

}  // namespace vorn
