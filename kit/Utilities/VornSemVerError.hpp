#pragma once

#include <string>

#include "kit/Utilities/VornVersionBumpKind.hpp"

namespace vorn {

// Why a version text or a version transition was refused. Described in English only.
struct VornSemVerError {
    enum class Kind { invalidFormat, downgradeNotAllowed, multiStepJumpBlocked, unexpectedBumpKind };

    Kind kind = Kind::invalidFormat;
    std::string input;  // invalidFormat: the text exactly as given
    std::string from;
    std::string to;
    VornVersionBumpKind expected = VornVersionBumpKind::build;  // unexpectedBumpKind only

    static VornSemVerError invalidFormat(std::string input) { return {Kind::invalidFormat, std::move(input), {}, {}}; }
    static VornSemVerError downgradeNotAllowed(std::string from, std::string to) {
        return {Kind::downgradeNotAllowed, {}, std::move(from), std::move(to)};
    }
    static VornSemVerError multiStepJumpBlocked(std::string from, std::string to) {
        return {Kind::multiStepJumpBlocked, {}, std::move(from), std::move(to)};
    }
    static VornSemVerError unexpectedBumpKind(VornVersionBumpKind expected, std::string from, std::string to) {
        return {Kind::unexpectedBumpKind, {}, std::move(from), std::move(to), expected};
    }

    std::string description() const;
    bool operator==(const VornSemVerError&) const = default;
};

}  // namespace vorn
