/*
 * Surfaces, borders and texts are white at graded opacities, so they take on the tint of the
 * ground beneath, while status and accent colours are fixed hues at full opacity.
 */
#pragma once

#include "kit/Design/VornColor.hpp"

namespace vorn {

// The glass colour tokens for translucent surfaces on the dark grounds; compile-time constants.
struct VornGlassTokens {
    // Keep the steps rising: the style sheet marks a checked segment by going from surface1 to
    // surface3 and from borderSubtle to borderStrong.
    static constexpr VornColor surface1 = VornColor::white(0.06);
    static constexpr VornColor surface2 = VornColor::white(0.10);
    static constexpr VornColor surface3 = VornColor::white(0.16);
    static constexpr VornColor borderSubtle = VornColor::white(0.14);
    static constexpr VornColor borderStrong = VornColor::white(0.28);
    static constexpr VornColor textPrimary = VornColor::white(0.96);
    static constexpr VornColor textSecondary = VornColor::white(0.72);
    static constexpr VornColor textMuted = VornColor::white(0.50);
    static constexpr VornColor success = VornColor::fromHex(0x3EE6A8, 1);
    static constexpr VornColor warning = VornColor::fromHex(0xFFB84D, 1);
    static constexpr VornColor danger = VornColor::fromHex(0xFF647C, 1);
    static constexpr VornColor accentViolet = VornColor::fromHex(0xA98BFF, 1);
    static constexpr VornColor accentCyan = VornColor::fromHex(0x38E8FF, 1);
};

}  // namespace vorn
