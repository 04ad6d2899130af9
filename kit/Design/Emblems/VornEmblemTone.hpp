#pragma once

#include "kit/Design/VornColor.hpp"

namespace vorn {

// What one painting step does: paint a colour, or erase what lies beneath (alpha 1 clears it,
// less leaves it partly transparent).
struct VornFlatPaint {
    enum class Kind { color, cutout };
    Kind kind = Kind::color;
    VornColor color;
    double alpha = 1;

    static VornFlatPaint paint(VornColor c) { return {Kind::color, c, c.opacity}; }
    static VornFlatPaint cutout(double a) { return {Kind::cutout, {}, a}; }
    bool operator==(const VornFlatPaint&) const = default;
};

// The colour scheme of one emblem drawing. White glass sits on a coloured or translucent surface
// and knocks light details out of its shapes; flat light sits on a light surface and paints them
// in the paper colour.
struct VornEmblemTone {
    VornColor primaryColor;
    VornColor accentColor;
    bool isWhiteGlass = true;

    static constexpr VornColor paperColor = {238.0 / 255, 241.0 / 255, 247.0 / 255, 1};

    // White at 0.98 with an accent of white at 0.72.
    static VornEmblemTone whiteGlass() { return {VornColor::white(0.98), VornColor::white(0.72), true}; }
    static VornEmblemTone flatLight(VornColor primary, VornColor accent) { return {primary, accent, false}; }

    VornFlatPaint primary() const { return VornFlatPaint::paint(primaryColor); }
    VornFlatPaint accent() const { return VornFlatPaint::paint(accentColor); }
    VornFlatPaint mid() const { return primaryAlpha(0.46); }
    VornFlatPaint soft() const { return primaryAlpha(isWhiteGlass ? 0.16 : 0.11); }
    VornFlatPaint stroke() const { return primaryAlpha(isWhiteGlass ? 0.42 : 0.28); }
    // The colour with its alpha replaced, not multiplied.
    VornFlatPaint primaryAlpha(double a) const { return VornFlatPaint::paint(primaryColor.withOpacity(a)); }
    VornFlatPaint accentAlpha(double a) const { return VornFlatPaint::paint(accentColor.withOpacity(a)); }
    // A light detail: knocked out in white glass (at least 0.55, a strength of 0.87 or more clears
    // fully; not-a-number as full), paper coloured in flat light.
    VornFlatPaint cutout(double strength) const;
    VornFlatPaint onPrimaryAccent() const { return isWhiteGlass ? VornFlatPaint::cutout(0.86) : accent(); }
    // One paint for each scheme.
    VornFlatPaint choose(const VornFlatPaint& glass, const VornFlatPaint& flat) const {
        return isWhiteGlass ? glass : flat;
    }
};

}  // namespace vorn
