#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>
#include <tl/expected.hpp>

#include "kit/Utilities/VornSemVerError.hpp"
#include "kit/Utilities/VornVersionBumpKind.hpp"

namespace vorn {

// MAJOR.MINOR.PATCH without pre-release or build suffixes.
class VornSemVer {
public:
    VornSemVer() = default;
    // Negative parts become 0.
    VornSemVer(std::int64_t major, std::int64_t minor, std::int64_t patch);

    // Surrounding white space and one leading v or V are allowed; nothing else.
    static std::optional<VornSemVer> parsing(std::string_view text);
    static tl::expected<VornSemVer, VornSemVerError> parse(std::string_view text);

    VornSemVer bumped(VornVersionBumpKind kind) const;
    // Allows only the exact one-step bump of the requested kind.
    static tl::expected<void, VornSemVerError> validateTransition(const VornSemVer& from, const VornSemVer& to,
                                                                  VornVersionBumpKind kind);

    std::int64_t major() const { return major_; }
    std::int64_t minor() const { return minor_; }
    std::int64_t patch() const { return patch_; }
    std::string description() const;

    // {"major":1,"minor":2,"patch":3}; decoding keeps the numbers as they are (even negative ones).
    nlohmann::json toJson() const;
    static std::optional<VornSemVer> fromJson(const nlohmann::json& json);

    auto operator<=>(const VornSemVer&) const = default;
    bool operator==(const VornSemVer&) const = default;

private:
    struct Unchecked {};
    VornSemVer(Unchecked, std::int64_t major, std::int64_t minor, std::int64_t patch)
        : major_(major), minor_(minor), patch_(patch) {}

    std::int64_t major_ = 0;
    std::int64_t minor_ = 0;
    std::int64_t patch_ = 0;
};

}  // namespace vorn

template <>
struct std::hash<vorn::VornSemVer> {
    std::size_t operator()(const vorn::VornSemVer& v) const noexcept {
        const std::hash<std::int64_t> h;
        return h(v.major()) ^ (h(v.minor()) * 31) ^ (h(v.patch()) * 961);
    }
};
