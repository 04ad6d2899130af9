/*
 * Turns shapes given in fractions of a square into cairo calls by multiplying each coordinate by
 * the edge length in points. The path methods add to the context's current path, and a fill or
 * stroke paints that path and empties it, so shapes added one after another share one colour.
 * Rounded rectangles and the inner border both go through `appendRoundedRect`, which works in
 * points. Gradients are built in the same scaled coordinates and handed back to be passed to
 * `fill` or `paint`.
 */
#include "app/Views/KavoArtworkCanvas.hpp"

#include <pangomm/layout.h>

#include <algorithm>
#include <array>
#include <numbers>
#include <span>

namespace vorn {
namespace {

// A corner as offsets from the corner point, in multiples of the corner radius: `along` back up the
// edge that arrives at it, `across` down the edge that leaves it. A start point, then cubics of three.
struct CornerOffset {
    double along;
    double across;
};

// A quarter circle as one cubic.
constexpr double kappa = 0.44771525;
// Here kappa is measured from the corner point, so it is one minus the usual handle length of
// 0.5523. At radius 10 the curve leaves the edge 10 before the corner and its first control point
// lies 4.48 before it.
constexpr std::array<CornerOffset, 4> circularCorner{{{1, 0}, {kappa, 0}, {0, kappa}, {0, 1}}};

// The continuous corner: it leaves the edge 1.528 radii before the corner and bends gradually.
constexpr double c0 = 1.52866483, c1 = 1.08849323, c2 = 0.86840689, c3 = 0.66993427, c4 = 0.06549600, c5 = 0.37282650,
                 c6 = 0.17003110;
// Read backwards with `along` and `across` swapped, the list is the same, so the corner is
// symmetrical about its diagonal. Its length must stay one more than a multiple of three, because
// the points after the first are taken three at a time.
constexpr std::array<CornerOffset, 10> continuousCorner{
    {{c0, 0}, {c1, 0}, {c2, 0}, {c3, c4}, {c5, c6}, {c6, c5}, {c4, c3}, {0, c2}, {0, c1}, {0, c0}}};

// The directions are unit vectors with y pointing down; a longer vector would stretch the radius.
struct Corner {
    double x, y;        // the corner point
    double inX, inY;    // direction of the edge that arrives at it
    double outX, outY;  // direction of the edge that leaves it
};

// Spaces the colours evenly from 0 to 1: three colours land at 0, 0.5 and 1. Counting at least two
// keeps the divisor at 1 for a single colour, which then sits at 0; an empty list adds no stop.
void setStops(const Cairo::RefPtr<Cairo::Gradient>& gradient, const std::vector<std::uint32_t>& colours) {
    const auto last = static_cast<double>(std::max<std::size_t>(colours.size(), 2) - 1);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto c = VornColor::fromHex(colours[i], 1);
        gradient->add_color_stop_rgba(static_cast<double>(i) / last, c.red, c.green, c.blue, c.opacity);
    }
}

}  // namespace

// Starts with an empty path, so nothing left in the context is painted with the first shape. The
// winding rule makes overlapping shapes that turn the same way fill as one.
KavoArtworkCanvas::KavoArtworkCanvas(Cairo::RefPtr<Cairo::Context> cr, double size) : cr_(std::move(cr)), size_(size) {
    cr_->set_fill_rule(Cairo::Context::FillRule::WINDING);
    cr_->set_miter_limit(10);
    cr_->begin_new_path();
}

// The result is in points, not a fraction, so it suits line widths, radii and diameters but must
// not be scaled again.
double KavoArtworkCanvas::length(double fraction, double minimumPoints) const {
    return std::max(fraction * size_, minimumPoints);
}

void KavoArtworkCanvas::moveTo(KavoUnitPoint p) { cr_->move_to(scaled(p.x), scaled(p.y)); }

void KavoArtworkCanvas::lineTo(KavoUnitPoint p) { cr_->line_to(scaled(p.x), scaled(p.y)); }

// Needs a current point, so a `moveTo` or another segment must come first. Both handles lie two
// thirds of the way to the control point: from 0 to 60 with the control at 30, they fall at 20 and
// 40.
void KavoArtworkCanvas::quadTo(KavoUnitPoint control, KavoUnitPoint end) {
    double startX = 0, startY = 0;
    cr_->get_current_point(startX, startY);
    const double qx = scaled(control.x), qy = scaled(control.y), ex = scaled(end.x), ey = scaled(end.y);
    // Cairo draws cubics only; this cubic traces the quadratic exactly.
    cr_->curve_to(startX + 2.0 / 3 * (qx - startX), startY + 2.0 / 3 * (qy - startY), ex + 2.0 / 3 * (qx - ex),
                  ey + 2.0 / 3 * (qy - ey), ex, ey);
}

// If the path has a current point, cairo joins it to the start of the arc with a straight line.
void KavoArtworkCanvas::arc(KavoUnitPoint centre, double radius, double startDegrees, double endDegrees) {
    constexpr double toRadians = std::numbers::pi / 180;
    cr_->arc(scaled(centre.x), scaled(centre.y), scaled(radius), startDegrees * toRadians, endDegrees * toRadians);
}

void KavoArtworkCanvas::closePath() { cr_->close_path(); }

void KavoArtworkCanvas::addPolygon(std::initializer_list<KavoUnitPoint> points) {
    // Drops the current point, so the first `lineTo` acts as a move and no line runs in from the
    // shape before.
    cr_->begin_new_sub_path();
    for (const auto& p : points) lineTo(p);
    closePath();
}

void KavoArtworkCanvas::addEllipse(KavoUnitRect bounds) {
    cr_->begin_new_sub_path();
    // Only the path is built under the stretched scale; restoring before any stroke keeps the line
    // width even all round. Width and height must not be zero, as cairo rejects a scale of zero.
    cr_->save();
    cr_->translate(scaled(bounds.x + bounds.width / 2), scaled(bounds.y + bounds.height / 2));
    cr_->scale(scaled(bounds.width) / 2, scaled(bounds.height) / 2);
    cr_->arc(0, 0, 1, 0, 2 * std::numbers::pi);
    cr_->restore();
    closePath();
}

void KavoArtworkCanvas::addCircle(KavoUnitPoint topLeft, double diameterPoints) {
    // The position is a fraction but the diameter is in points, so it is converted here and scaled
    // back later: 5 points in a square of 50 become 0.1.
    const double d = diameterPoints / size_;
    addEllipse({topLeft.x, topLeft.y, d, d});
}

void KavoArtworkCanvas::addCentredCircle(KavoUnitPoint centre, double diameterPoints) {
    const double r = diameterPoints / size_ / 2;
    addCircle({centre.x - r, centre.y - r}, diameterPoints);
}

void KavoArtworkCanvas::addRoundedRect(KavoUnitRect bounds, double radiusPoints, KavoCornerStyle style) {
    appendRoundedRect(scaled(bounds.x), scaled(bounds.y), scaled(bounds.width), scaled(bounds.height), radiusPoints,
                      style);
}

// Adds a closed outline, clockwise from the top right corner, with all lengths in points. For a 40
// by 20 rectangle, radius 6 needs 9.2 points of edge and gets continuous corners; radius 8 needs
// 12.2, more than the 10 there are, and gets circular ones; radius 30 is cut to 10 and makes a
// capsule.
void KavoArtworkCanvas::appendRoundedRect(double left, double top, double width, double height, double radius,
                                          KavoCornerStyle style) {
    const double halfShortSide = std::min(width, height) / 2;
    // A continuous corner needs 1.528 radii of straight edge on each side; a rectangle too small for
    // that gets circular corners, which at half the short side make a capsule.
    const bool continuous = style == KavoCornerStyle::continuous && continuousCorner[0].along * radius <= halfShortSide;
    const std::span<const CornerOffset> shape =
        continuous ? std::span<const CornerOffset>(continuousCorner) : std::span<const CornerOffset>(circularCorner);
    // A negative radius gives square corners. The sides must not be negative, since `std::clamp`
    // needs its lower bound not to exceed its upper one.
    const double r = std::clamp(radius, 0.0, halfShortSide);
    const double right = left + width, bottom = top + height;
    const std::array<Corner, 4> corners{{{right, top, 1, 0, 0, 1},
                                         {right, bottom, 0, 1, -1, 0},
                                         {left, bottom, -1, 0, 0, -1},
                                         {left, top, 0, -1, 1, 0}}};
    cr_->begin_new_sub_path();
    for (const auto& corner : corners) {
        // Steps back from the corner along the arriving edge, then on along the leaving one. At
        // the top right with r = 8, offset {1, 0} gives (right - 8, top) and {0, 1} gives (right,
        // top + 8).
        auto at = [&](const CornerOffset& o) {
            return std::pair{corner.x - o.along * r * corner.inX + o.across * r * corner.outX,
                             corner.y - o.along * r * corner.inY + o.across * r * corner.outY};
        };
        const auto [sx, sy] = at(shape[0]);
        // For the first corner this acts as a move, as the new sub-path has no current point; for
        // the others it draws the straight edge between corners. The top edge is left to
        // `close_path`.
        cr_->line_to(sx, sy);
        for (std::size_t i = 1; i < shape.size(); i += 3) {
            const auto [ax, ay] = at(shape[i]);
            const auto [bx, by] = at(shape[i + 1]);
            const auto [ex, ey] = at(shape[i + 2]);
            cr_->curve_to(ax, ay, bx, by, ex, ey);
        }
    }
    cr_->close_path();
}

void KavoArtworkCanvas::setColour(const VornColor& colour) {
    cr_->set_source_rgba(colour.red, colour.green, colour.blue, colour.opacity);
}

void KavoArtworkCanvas::fill(const VornColor& colour) {
    setColour(colour);
    cr_->fill();
}

void KavoArtworkCanvas::fill(const Cairo::RefPtr<Cairo::Pattern>& pattern) {
    cr_->set_source(pattern);
    cr_->fill();
}

void KavoArtworkCanvas::stroke(const VornColor& colour, const KavoArtworkStroke& style) {
    setColour(colour);
    cr_->set_line_width(style.width);
    cr_->set_line_cap(style.cap);
    cr_->set_line_join(style.join);
    cr_->stroke();
}

void KavoArtworkCanvas::paint(const Cairo::RefPtr<Cairo::Pattern>& pattern) {
    // The square joins whatever path is pending, so earlier shapes should be filled or stroked
    // before this is called.
    cr_->rectangle(0, 0, size_, size_);
    fill(pattern);
}

void KavoArtworkCanvas::strokeInnerBorder(const VornColor& colour, double widthPoints) {
    // A stroke reaches half its width to either side of its path. With size 100 and width 2 the
    // path runs from 1 to 99 with radius 23, so the outer edge touches the square with radius 24.
    const double inset = widthPoints / 2;
    appendRoundedRect(inset, inset, size_ - widthPoints, size_ - widthPoints, 0.24 * size_ - inset,
                      KavoCornerStyle::continuous);
    stroke(colour, {widthPoints});
}

Cairo::RefPtr<Cairo::Pattern> KavoArtworkCanvas::linearGradient(KavoUnitPoint from, KavoUnitPoint to,
                                                                const std::vector<std::uint32_t>& colours) const {
    auto gradient = Cairo::LinearGradient::create(scaled(from.x), scaled(from.y), scaled(to.x), scaled(to.y));
    setStops(gradient, colours);
    return gradient;
}

Cairo::RefPtr<Cairo::Pattern> KavoArtworkCanvas::radialGradient(KavoUnitPoint centre, double startRadius,
                                                                double endRadius,
                                                                const std::vector<std::uint32_t>& colours) const {
    const double cx = scaled(centre.x), cy = scaled(centre.y);
    // Both circles share a centre, so the colours run straight outwards; inside the start radius
    // the first colour holds.
    auto gradient = Cairo::RadialGradient::create(cx, cy, scaled(startRadius), cx, cy, scaled(endRadius));
    setStops(gradient, colours);
    return gradient;
}

void KavoArtworkCanvas::showCentredText(const std::string& text, const KavoArtworkFont& font, const VornColor& colour,
                                        double raiseFraction) {
    auto layout = Pango::Layout::create(cr_);
    Pango::FontDescription description;
    description.set_family(font.family);
    description.set_weight(font.weight);
    // An absolute size ignores the font resolution, so the text keeps its proportion to the
    // square: 0.5 of a 40-point square is 20 units, or 20480 in Pango's units.
    description.set_absolute_size(font.sizeFraction * size_ * PANGO_SCALE);
    layout->set_font_description(description);
    layout->set_text(text);
    Pango::Rectangle ink, logical;
    // Centring uses the logical box, not the ink, so letters with and without descenders sit on
    // the same line.
    layout->get_extents(ink, logical);
    const double width = static_cast<double>(logical.get_width()) / PANGO_SCALE;
    const double height = static_cast<double>(logical.get_height()) / PANGO_SCALE;
    const double originX = static_cast<double>(logical.get_x()) / PANGO_SCALE;
    const double originY = static_cast<double>(logical.get_y()) / PANGO_SCALE;
    cr_->begin_new_path();
    // Pango draws from the layout's top left corner, so the box's own offset is taken off. The
    // raise is subtracted because y points down.
    cr_->move_to((size_ - width) / 2 - originX, (size_ - height) / 2 - originY - scaled(raiseFraction));
    setColour(colour);
    layout->show_in_cairo_context(cr_);
}

}  // namespace vorn
