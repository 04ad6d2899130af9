/*
 * Names the four sizes of version step and converts them to and from their text. Reading text
 * compares it with rawValue of each entry in allVersionBumpKinds, so a new kind must be added to
 * both the list and the switch to be readable.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class VornVersionBumpKind { build, patch, minor, major };

inline constexpr std::array<VornVersionBumpKind, 4> allVersionBumpKinds{
    VornVersionBumpKind::build, VornVersionBumpKind::patch, VornVersionBumpKind::minor, VornVersionBumpKind::major};

constexpr std::string_view rawValue(VornVersionBumpKind kind) {
    switch (kind) {
        case VornVersionBumpKind::build:
            return "build";
        case VornVersionBumpKind::patch:
            return "patch";
        case VornVersionBumpKind::minor:
            return "minor";
        case VornVersionBumpKind::major:
            return "major";
    }
    // Reached only by a value outside the four enumerators.
    return "build";
}

// Exactly one of the four raw values, case-sensitive.
constexpr std::optional<VornVersionBumpKind> versionBumpKindFromRawValue(std::string_view text) {
    for (auto kind : allVersionBumpKinds)
        if (rawValue(kind) == text) return kind;
    return std::nullopt;
}

}  // namespace vorn
