#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Which browser identity a service's web view presents; stored as the case name.
enum class KavoUserAgentMode { safariDesktop, chromeDesktop, custom };

template <>
struct EnumRawValues<KavoUserAgentMode> {
    static constexpr std::array<std::string_view, 3> names = {"safariDesktop", "chromeDesktop", "custom"};
};

// The identities the services expect; kept exactly, whatever the host system.
inline constexpr std::string_view defaultSafariUserAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/18.3 Safari/605.1.15";
inline constexpr std::string_view defaultChromeUserAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/133.0.0.0 Safari/537.36";

// Whether `text` is a User-Agent header value the web engine sends: products ("Name/1.0") and comments in
// parentheses, in ASCII. The engine refuses anything else and keeps the identity it had.
bool isValidUserAgent(std::string_view text);

// The user-agent string for `mode`; in mode custom the trimmed `customValue` when it is a valid user agent,
// else Safari's.
std::string resolvedUserAgent(KavoUserAgentMode mode, const std::optional<std::string>& customValue);

}  // namespace vorn
