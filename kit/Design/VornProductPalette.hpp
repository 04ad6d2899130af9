#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// The named product palettes; the application itself only uses deepCyan.
enum class VornProductPalette {
    deepViolet,
    deepCrimson,
    deepAmber,
    deepEmerald,
    deepCobalt,
    deepIndigo,
    deepAbyss,
    deepCoral,
    deepCyan,
};

struct VornGroundStops {
    VornColor topLeft;
    VornColor middle;
    VornColor bottomRight;
};

using VornRGBTriple = std::array<double, 3>;

const std::array<VornProductPalette, 9>& allProductPalettes();
std::string_view rawValue(VornProductPalette palette);
// Exact, case-sensitive match of a case name.
std::optional<VornProductPalette> productPaletteFromRawValue(std::string_view raw);

VornGroundStops groundStops(VornProductPalette palette);
VornColor accentColor(VornProductPalette palette);
// The ground stops written to three decimals: a table of its own, not derived from the colours.
std::array<VornRGBTriple, 3> rgbStops(VornProductPalette palette);

void to_json(nlohmann::json& json, VornProductPalette palette);
// Throws nlohmann::json::exception for anything that is not a case name.
void from_json(const nlohmann::json& json, VornProductPalette& palette);

}  // namespace vorn
