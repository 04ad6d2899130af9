#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// A server address that the caller, the environment or the user defaults may set, read afresh at
// every call.
struct VornConfiguredAddress {
    // The first non-blank of `override`, the environment variable and the user-defaults text,
    // trimmed and stripped of every leading and trailing "/"; nothing when all are blank.
    static std::optional<std::string> resolve(const std::optional<std::string>& override,
                                              std::string_view environmentVariable, std::string_view userDefaultsKey);
    // The text without its leading and trailing "/" characters.
    static std::string_view withoutOuterSlashes(std::string_view text);
};

}  // namespace vorn
