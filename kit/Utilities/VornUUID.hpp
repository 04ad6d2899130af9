#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// A UUID; written in the canonical 36-character upper-case hyphenated form, read in either case.
class VornUUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    VornUUID() = default;  // the nil UUID
    explicit VornUUID(const Bytes& bytes) : bytes_(bytes) {}

    // A fresh random (version 4) UUID from the kernel's generator; aborts if no secure bytes exist.
    static VornUUID random();
    static std::optional<VornUUID> parse(std::string_view text);

    std::string toString() const;
    const Bytes& bytes() const { return bytes_; }
    bool isNil() const { return bytes_ == Bytes{}; }

    auto operator<=>(const VornUUID&) const = default;

private:
    Bytes bytes_{};
};

// Fills `out` with secure random bytes from getrandom(2); false when the kernel gives none.
bool fillSecureRandom(void* out, std::size_t size);

}  // namespace vorn

template <>
struct std::hash<vorn::VornUUID> {
    std::size_t operator()(const vorn::VornUUID& u) const noexcept {
        std::size_t h = 0;
        for (auto b : u.bytes()) h = h * 131 + b;
        return h;
    }
};
