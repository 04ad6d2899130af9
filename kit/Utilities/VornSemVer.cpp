/*
 * Reads, orders, raises and checks three-part version numbers. Text goes through parsing, which
 * splits at the dots and reads each piece with readPart; parse wraps the same result with an error
 * that quotes the input. validateTransition rests on bumped: a step is allowed when the target
 * equals what bumped makes of the start, and the remaining checks only choose which error to
 * report. The public constructor raises negative parts to 0, while fromJson goes round it by the
 * private one.
 */
#include "kit/Utilities/VornSemVer.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <vector>

#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// An optional sign followed by ASCII digits only, within 64 bits.
std::optional<std::int64_t> readPart(std::string_view part) {
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    bool negative = false;
    if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
        negative = part.front() == '-';
        part.remove_prefix(1);
    }
    if (part.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character it can't use, so the end must be checked too:
    // "3-beta" reads as 3 but leaves "-beta" and is refused.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return negative ? -value : value;
}

// Stays at the largest 64-bit value, since adding 1 there would be signed overflow.
std::int64_t increased(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::max() ? value : value + 1;
}

// Subtracts in 128 bits because fromJson can yield negative parts, and the difference of two
// 64-bit extremes does not fit in 64 bits.
bool atLeastTwoAbove(std::int64_t to, std::int64_t from) {
    return static_cast<__int128>(to) - static_cast<__int128>(from) >= 2;
}

}  // namespace

VornSemVer::VornSemVer(std::int64_t major, std::int64_t minor, std::int64_t patch)
    : major_(std::max<std::int64_t>(major, 0)),
      minor_(std::max<std::int64_t>(minor, 0)),
      patch_(std::max<std::int64_t>(patch, 0)) {}

std::optional<VornSemVer> VornSemVer::parsing(std::string_view text) {
    std::string_view rest = UnicodeText::trimmed(text);
    if (!rest.empty() && (rest.front() == 'v' || rest.front() == 'V')) rest.remove_prefix(1);
    std::vector<std::int64_t> parts;
    for (;;) {
        const auto dot = rest.find('.');
        // Without a dot, find gives npos and substr takes all that is left, so the last part needs
        // no special case. An empty part, as in "1..2", is refused here.
        const auto value = readPart(rest.substr(0, dot));
        if (!value || *value < 0) return std::nullopt;
        parts.push_back(*value);
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    if (parts.size() != 3) return std::nullopt;
    return VornSemVer(parts[0], parts[1], parts[2]);
}

tl::expected<VornSemVer, VornSemVerError> VornSemVer::parse(std::string_view text) {
    if (auto version = parsing(text)) return *version;
    return tl::unexpected(VornSemVerError::invalidFormat(std::string(text)));
}

VornSemVer VornSemVer::bumped(VornVersionBumpKind kind) const {
    switch (kind) {
        case VornVersionBumpKind::build:
            // A build bump leaves the three numbers alone, so validateTransition accepts an
            // unchanged version for this kind.
            return VornSemVer(major_, minor_, patch_);
        case VornVersionBumpKind::patch:
            return VornSemVer(major_, minor_, increased(patch_));
        case VornVersionBumpKind::minor:
            // The parts below the raised one restart at 0: 1.2.3 becomes 1.3.0.
            return VornSemVer(major_, increased(minor_), 0);
        case VornVersionBumpKind::major:
            return VornSemVer(increased(major_), 0, 0);
    }
    return *this;
}

tl::expected<void, VornSemVerError> VornSemVer::validateTransition(const VornSemVer& from, const VornSemVer& to,
                                                                   VornVersionBumpKind kind) {
    if (to < from) return tl::unexpected(VornSemVerError::downgradeNotAllowed(from.description(), to.description()));
    if (to == from.bumped(kind)) return {};
    // A part counts only when the parts above it are equal. 1.2.3 to 1.4.0 is a multi-step jump,
    // but 1.2.3 to 2.5.0 is not: its major rises by one, so it is reported as an unexpected bump
    // kind.
    const bool multiStep =
        atLeastTwoAbove(to.major_, from.major_) ||
        (to.major_ == from.major_ && atLeastTwoAbove(to.minor_, from.minor_)) ||
        (to.major_ == from.major_ && to.minor_ == from.minor_ && atLeastTwoAbove(to.patch_, from.patch_));
    if (multiStep) return tl::unexpected(VornSemVerError::multiStepJumpBlocked(from.description(), to.description()));
    return tl::unexpected(VornSemVerError::unexpectedBumpKind(kind, from.description(), to.description()));
}

std::string VornSemVer::description() const { return fmt::format("{}.{}.{}", major_, minor_, patch_); }

nlohmann::json VornSemVer::toJson() const {
    return nlohmann::json{{"major", major_}, {"minor", minor_}, {"patch", patch_}};
}

std::optional<VornSemVer> VornSemVer::fromJson(const nlohmann::json& json) {
    JsonFields fields(json, "version");
    const auto major = fields.required<std::int64_t>("major");
    const auto minor = fields.required<std::int64_t>("minor");
    const auto patch = fields.required<std::int64_t>("patch");
    // One check after the three reads covers them all; the numbers are used only when it passes.
    if (!fields.ok()) return std::nullopt;
    return VornSemVer(Unchecked{}, major, minor, patch);
}

std::string VornSemVerError::description() const {
    switch (kind) {
        case Kind::invalidFormat:
            return fmt::format("Invalid SemVer 2.0.0 string: '{}' (expected MAJOR.MINOR.PATCH).", input);
        case Kind::downgradeNotAllowed:
            return fmt::format("Version downgrade blocked: {} -> {}.", from, to);
        case Kind::multiStepJumpBlocked:
            return fmt::format(
                "Multi-step version jump blocked by Quillmere policy: {} -> {}. Only +1 increments are permitted.",
                from, to);
        case Kind::unexpectedBumpKind:
            return fmt::format("Transition {} -> {} does not match requested '{}' bump.", from, to, rawValue(expected));
    }
    return {};
}

}  // namespace vorn
