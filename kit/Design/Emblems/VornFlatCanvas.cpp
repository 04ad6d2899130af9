/*
 * Turns emblem painting steps into cairo calls. The public drawing methods funnel into fill or
 * stroke, which call begin to save the context and choose the paint, let a callback add the
 * outline, then paint and restore. Compound steps such as arrows are built from simpler ones, so
 * one call can count as several steps. Coordinates and line widths are scaled by whatever
 * transform the context carries at the time.
 */
#include "kit/Design/Emblems/VornFlatCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {
namespace {

constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

VornFlatPath& VornFlatPath::move(VornFlatPoint p) {
    cr_->move_to(p.x, p.y);
    return *this;
}

VornFlatPath& VornFlatPath::line(VornFlatPoint p) {
    cr_->line_to(p.x, p.y);
    return *this;
}

// Cairo wants both controls before the end point, so the arguments are reordered here.
VornFlatPath& VornFlatPath::curve(VornFlatPoint end, VornFlatPoint control1, VornFlatPoint control2) {
    cr_->curve_to(control1.x, control1.y, control2.x, control2.y, end.x, end.y);
    return *this;
}

VornFlatPath& VornFlatPath::close() {
    cr_->close_path();
    return *this;
}

// Opens a step; the caller must balance the save with a restore. The path is cleared explicitly
// because cairo's save and restore do not cover it, and leftover segments would join the new
// shape.
void VornFlatCanvas::begin(const VornFlatPaint& paint) {
    ++steps_;
    cr_->save();
    cr_->begin_new_path();
    if (paint.kind == VornFlatPaint::Kind::cutout) {
        // With DEST_OUT only the source's alpha matters: the black is never seen, and an alpha of
        // 0.55 leaves 45 % of what was there.
        cr_->set_operator(Cairo::Context::Operator::DEST_OUT);
        cr_->set_source_rgba(0, 0, 0, paint.alpha);
    } else {
        cr_->set_source_rgba(paint.color.red, paint.color.green, paint.color.blue, paint.color.opacity);
    }
}

// The callback should only add to the path, since painting it is done here; the fill also consumes
// the path.
void VornFlatCanvas::fill(const VornFlatPaint& paint, const std::function<void()>& addShape) {
    begin(paint);
    addShape();
    cr_->set_fill_rule(Cairo::Context::FillRule::WINDING);
    cr_->fill();
    cr_->restore();
}

void VornFlatCanvas::stroke(const VornFlatPaint& paint, double width, const std::function<void()>& addShape) {
    begin(paint);
    addShape();
    cr_->set_line_width(width);
    cr_->set_line_cap(Cairo::Context::LineCap::ROUND);
    cr_->set_line_join(Cairo::Context::LineJoin::ROUND);
    cr_->stroke();
    cr_->restore();
}

void VornFlatCanvas::roundedRectPath(double x, double y, double w, double h, double radius) {
    // Caps the radius at half the shorter side, so corners cannot overlap: a 24 by 4.6 bar allows
    // at most 2.3, which gives fully round ends. Width and height must not be negative, or the
    // clamp's bounds would cross.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from any current point to the start of the
    // first arc.
    cr_->begin_new_sub_path();
    cr_->arc(x + w - r, y + r, r, radians(-90), 0);
    cr_->arc(x + w - r, y + h - r, r, 0, radians(90));
    cr_->arc(x + r, y + h - r, r, radians(90), radians(180));
    cr_->arc(x + r, y + r, r, radians(180), radians(270));
    cr_->close_path();
}

// Stretches a unit circle into the box. The restore comes before any stroking, so the outline
// keeps an even width while the path keeps its stretched form. Neither side may be zero, as cairo
// rejects such a scale.
void VornFlatCanvas::ellipsePath(double x, double y, double w, double h) {
    cr_->save();
    cr_->translate(x + w / 2, y + h / 2);
    cr_->scale(w / 2, h / 2);
    cr_->begin_new_sub_path();
    cr_->arc(0, 0, 1, 0, 2 * std::numbers::pi);
    cr_->close_path();
    cr_->restore();
}

void VornFlatCanvas::rect(const VornFlatPaint& paint, double x, double y, double w, double h, double radius) {
    fill(paint, [&] { roundedRectPath(x, y, w, h, radius); });
}

void VornFlatCanvas::rectOutline(const VornFlatPaint& paint, double x, double y, double w, double h, double radius,
                                 double width) {
    stroke(paint, width, [&] { roundedRectPath(x, y, w, h, radius); });
}

void VornFlatCanvas::ellipse(const VornFlatPaint& paint, double x, double y, double w, double h) {
    fill(paint, [&] { ellipsePath(x, y, w, h); });
}

void VornFlatCanvas::ellipseOutline(const VornFlatPaint& paint, double x, double y, double w, double h, double width) {
    stroke(paint, width, [&] { ellipsePath(x, y, w, h); });
}

void VornFlatCanvas::disc(const VornFlatPaint& paint, double cx, double cy, double diameter) {
    ellipse(paint, cx - diameter / 2, cy - diameter / 2, diameter, diameter);
}

void VornFlatCanvas::polygon(const VornFlatPaint& paint, std::initializer_list<VornFlatPoint> points) {
    fill(paint, [&] {
        // On an empty path the first line_to acts as a move_to, so no separate start is needed.
        for (const auto& p : points) cr_->line_to(p.x, p.y);
        cr_->close_path();
    });
}

void VornFlatCanvas::polyline(const VornFlatPaint& paint, std::initializer_list<VornFlatPoint> points, double width) {
    stroke(paint, width, [&] {
        for (const auto& p : points) cr_->line_to(p.x, p.y);
    });
}

void VornFlatCanvas::line(const VornFlatPaint& paint, VornFlatPoint from, VornFlatPoint to, double width) {
    polyline(paint, {from, to}, width);
}

void VornFlatCanvas::arc(const VornFlatPaint& paint, VornFlatPoint centre, double radius, double startDegrees,
                         double endDegrees, double width) {
    // Cairo adds full turns to an end angle smaller than the start, so 270 to 90 runs clockwise
    // through 360 as a half circle.
    stroke(paint, width, [&] { cr_->arc(centre.x, centre.y, radius, radians(startDegrees), radians(endDegrees)); });
}

void VornFlatCanvas::shape(const VornFlatPaint& paint, const std::function<void(VornFlatPath&)>& build) {
    fill(paint, [&] {
        VornFlatPath path(cr_);
        build(path);
    });
}

void VornFlatCanvas::curveStroke(const VornFlatPaint& paint, const std::function<void(VornFlatPath&)>& build,
                                 double width) {
    stroke(paint, width, [&] {
        VornFlatPath path(cr_);
        build(path);
    });
}

// Moves the pivot to the origin, turns, and moves it back, so the pivot itself stays put. The
// steps must draw through this same canvas to be turned, and calls may nest.
void VornFlatCanvas::rotated(VornFlatPoint pivot, double degrees, const std::function<void()>& steps) {
    cr_->save();
    cr_->translate(pivot.x, pivot.y);
    cr_->rotate(radians(degrees));
    cr_->translate(-pivot.x, -pivot.y);
    steps();
    cr_->restore();
}

void VornFlatCanvas::glassGap(const std::function<void(const VornFlatPaint&)>& shape) {
    // In flat light the callback is not run at all, so it should hold nothing but the gap. Call
    // this before painting the shape that sits in the gap, or that shape is erased too.
    if (tone_.isWhiteGlass) shape(VornFlatPaint::cutout(1));
}

// Each wing runs back from the tip for `head` units, 42 degrees either side of the direction of
// travel. The angle is in radians, unlike the public methods. With angle 0 and head 10 the wings
// end 7.43 left of the tip and 6.69 above and below it.
void VornFlatCanvas::chevron(const VornFlatPaint& paint, VornFlatPoint tip, double angle, double head, double width) {
    const auto wing = [&](double turn) {
        return VornFlatPoint{tip.x - head * std::cos(angle + turn), tip.y - head * std::sin(angle + turn)};
    };
    polyline(paint, {wing(radians(42)), tip, wing(radians(-42))}, width);
}

void VornFlatCanvas::arrow(const VornFlatPaint& paint, VornFlatPoint from, VornFlatPoint to, double width,
                           double head) {
    line(paint, from, to, width);
    // If both points coincide, atan2 yields 0 and the chevron points right.
    chevron(paint, to, std::atan2(to.y - from.y, to.x - from.x), head, width);
}

void VornFlatCanvas::arcArrowhead(const VornFlatPaint& paint, VornFlatPoint centre, double radius, double degrees,
                                  bool clockwise, double size, double width) {
    const double a = radians(degrees);
    const VornFlatPoint tip{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    // Along the tangent, the way the arc travels at that end.
    chevron(paint, tip, a + (clockwise ? 1 : -1) * std::numbers::pi / 2, size, width);
}

}  // namespace vorn
