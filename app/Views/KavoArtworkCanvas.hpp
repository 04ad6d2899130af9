#pragma once

#include <cairomm/context.h>
#include <cairomm/pattern.h>
#include <pangomm/fontdescription.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// An sRGB colour written 0xRRGGBB, as the logos' makers publish them.
constexpr VornColor kavoArtworkColour(std::uint32_t hex, double opacity = 1) {
    return VornColor::fromHex(hex, opacity);
}
inline constexpr VornColor kavoArtworkWhite = VornColor::white(1);

// A point in fractions of the square: x of its width, y of its height, y pointing down.
struct KavoUnitPoint {
    double x = 0;
    double y = 0;
};

// An axis-aligned rectangle in fractions of the square: top-left corner and size.
struct KavoUnitRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

enum class KavoCornerStyle {
    circular,
    // The squircle corner: the curve starts further from the corner and bends gradually.
    continuous,
};

// Butt caps and miter joins unless made round.
struct KavoArtworkStroke {
    double width = 1;  // points
    Cairo::Context::LineCap cap = Cairo::Context::LineCap::BUTT;
    Cairo::Context::LineJoin join = Cairo::Context::LineJoin::MITER;

    static KavoArtworkStroke roundCaps(double width) {
        return {width, Cairo::Context::LineCap::ROUND, Cairo::Context::LineJoin::MITER};
    }
    static KavoArtworkStroke roundCapsAndJoins(double width) {
        return {width, Cairo::Context::LineCap::ROUND, Cairo::Context::LineJoin::ROUND};
    }
};

struct KavoArtworkFont {
    const char* family;  // a fontconfig generic family, so the system's own face is used
    Pango::Weight weight;
    double sizeFraction;  // font size as a fraction of the square's edge
};

// Draws one logo into a cairo context over a square of `size` points at the origin. Geometry is
// given in fractions of the square; lengths with a floor in points come from `length`.
class KavoArtworkCanvas {
public:
    KavoArtworkCanvas(Cairo::RefPtr<Cairo::Context> cr, double size);

    double size() const { return size_; }
    // `fraction` of the edge, never less than `minimumPoints`.
    double length(double fraction, double minimumPoints = 0) const;

    void moveTo(KavoUnitPoint p);
    void lineTo(KavoUnitPoint p);
    void quadTo(KavoUnitPoint control, KavoUnitPoint end);
    // From `startDegrees` through increasing angles to `endDegrees` (clockwise on screen); radius in
    // fractions of the edge.
    void arc(KavoUnitPoint centre, double radius, double startDegrees, double endDegrees);
    void closePath();

    void addPolygon(std::initializer_list<KavoUnitPoint> points);
    void addEllipse(KavoUnitRect bounds);
    void addCircle(KavoUnitPoint topLeft, double diameterPoints);
    void addCentredCircle(KavoUnitPoint centre, double diameterPoints);
    void addRoundedRect(KavoUnitRect bounds, double radiusPoints, KavoCornerStyle style);

    // Fill and stroke consume the current path.
    void fill(const VornColor& colour);
    void fill(const Cairo::RefPtr<Cairo::Pattern>& pattern);
    void stroke(const VornColor& colour, const KavoArtworkStroke& style);
    // Covers the whole square.
    void paint(const Cairo::RefPtr<Cairo::Pattern>& pattern);
    // A rounded square of corner radius 0.24 of the edge with continuous corners, stroked so that the
    // stroke lies wholly inside the square.
    void strokeInnerBorder(const VornColor& colour, double widthPoints);

    // Colours spread evenly from `from` to `to`, both in fractions of the square.
    Cairo::RefPtr<Cairo::Pattern> linearGradient(KavoUnitPoint from, KavoUnitPoint to,
                                                 const std::vector<std::uint32_t>& colours) const;
    // Circles around `centre`; radii as fractions of the edge.
    Cairo::RefPtr<Cairo::Pattern> radialGradient(KavoUnitPoint centre, double startRadius, double endRadius,
                                                 const std::vector<std::uint32_t>& colours) const;

    // One line of text centred in the square, its line box lifted by `raiseFraction` of the edge.
    void showCentredText(const std::string& text, const KavoArtworkFont& font, const VornColor& colour,
                         double raiseFraction = 0);

private:
    double scaled(double fraction) const { return fraction * size_; }
    void setColour(const VornColor& colour);
    void appendRoundedRect(double left, double top, double width, double height, double radius, KavoCornerStyle style);

    Cairo::RefPtr<Cairo::Context> cr_;
    double size_;
};

}  // namespace vorn
