/*
 * Picks an address from three sources in falling priority and cleans it up. All three are read
 * before the loop starts, even when the override wins.
 */
#include "kit/System/VornConfiguredAddress.hpp"

#include "kit/System/VornUserDefaults.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <cstdlib>

namespace vorn {
namespace {

std::optional<std::string> environmentValue(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    // A variable set to nothing comes back as an empty string, which resolve() passes over as
    // blank.
    return std::string(value);
}

}  // namespace

std::string_view VornConfiguredAddress::withoutOuterSlashes(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return text;
}

std::optional<std::string> VornConfiguredAddress::resolve(const std::optional<std::string>& override,
                                                          std::string_view environmentVariable,
                                                          std::string_view userDefaultsKey) {
    for (const auto& candidate :
         {override, environmentValue(environmentVariable), VornUserDefaults::standard().string(userDefaultsKey)}) {
        if (!candidate) continue;
        const auto trimmed = UnicodeText::trimmed(*candidate);
        // Copied because withoutOuterSlashes returns a view into text that does not outlive the
        // loop. "/host/api//" becomes "host/api"; inner slashes stay.
        if (!trimmed.empty()) return std::string(withoutOuterSlashes(trimmed));
    }
    return std::nullopt;
}

}  // namespace vorn
