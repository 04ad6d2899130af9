#pragma once

#include <cstdint>
#include <string>

namespace vorn {

// An sRGB colour with opacity, components 0...1. Plain data so it is usable without a display.
struct VornColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    // Bits 16-23 red, 8-15 green, 0-7 blue; the top byte is ignored.
    static constexpr VornColor fromHex(std::uint32_t hex, double opacity) {
        return {static_cast<double>((hex >> 16) & 0xFF) / 255.0, static_cast<double>((hex >> 8) & 0xFF) / 255.0,
                static_cast<double>(hex & 0xFF) / 255.0, opacity};
    }
    static constexpr VornColor white(double opacity) { return {1, 1, 1, opacity}; }
    static constexpr VornColor black(double opacity) { return {0, 0, 0, opacity}; }

    constexpr VornColor withOpacity(double value) const { return {red, green, blue, value}; }
    constexpr VornColor multipliedOpacity(double factor) const { return {red, green, blue, opacity * factor}; }

    // "rgba(r,g,b,a)" for style sheets; never depends on the process locale.
    std::string css() const;

    friend constexpr bool operator==(const VornColor&, const VornColor&) = default;
};

}  // namespace vorn
