/*
 * Defines the log severities and their two spellings, the lower-case raw value for storage and
 * parsing and the upper-case label for display. The raw names are found by enum position, and
 * parsing tries each level in turn, so a new level must be added to the enum, both arrays and the
 * label switch together.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vorn {

// Severity order is declaration order: debug < info < warn < error.
enum class VornLogLevel { debug, info, warn, error };

template <typename E>
struct EnumRawValues;

template <>
struct EnumRawValues<VornLogLevel> {
    // Must stay in the enum's declaration order, because rawValue() uses the level as an index
    // without a range check.
    static constexpr std::array<std::string_view, 4> names = {"debug", "info", "warn", "error"};
};

inline constexpr std::array<VornLogLevel, 4> allLogLevels{VornLogLevel::debug, VornLogLevel::info, VornLogLevel::warn,
                                                          VornLogLevel::error};

constexpr std::string_view rawValue(VornLogLevel level) {
    return EnumRawValues<VornLogLevel>::names[static_cast<std::size_t>(level)];
}

constexpr std::string_view label(VornLogLevel level) {
    switch (level) {
        case VornLogLevel::debug:
            return "DEBUG";
        case VornLogLevel::info:
            return "INFO";
        case VornLogLevel::warn:
            return "WARN";
        case VornLogLevel::error:
            return "ERROR";
    }
    return "DEBUG";
}

// Exactly one of the four raw values, case-sensitive.
constexpr std::optional<VornLogLevel> logLevelFromRawValue(std::string_view text) {
    for (auto level : allLogLevels)
        if (rawValue(level) == text) return level;
    return std::nullopt;
}

}  // namespace vorn
