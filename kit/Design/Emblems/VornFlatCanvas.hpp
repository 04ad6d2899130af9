#pragma once

#include <cairomm/context.h>

#include <functional>
#include <initializer_list>

#include "kit/Design/Emblems/VornEmblemTone.hpp"

namespace vorn {

// A point of the emblems' 100-unit design box (x right, y down).
struct VornFlatPoint {
    double x = 0;
    double y = 0;
};

// A path of lines and cubic curves; each curve is given as its end point, then its two controls.
class VornFlatPath {
public:
    explicit VornFlatPath(const Cairo::RefPtr<Cairo::Context>& cr) : cr_(cr) {}
    VornFlatPath& move(VornFlatPoint p);
    VornFlatPath& line(VornFlatPoint p);
    VornFlatPath& curve(VornFlatPoint end, VornFlatPoint control1, VornFlatPoint control2);
    VornFlatPath& close();

private:
    const Cairo::RefPtr<Cairo::Context>& cr_;
};

// The painting steps emblems are made of. Each step paints one shape with one paint and leaves
// the context as it found it: a colour is painted over what is there, a cutout erases it. Strokes
// have round caps and joins; fills use the non-zero rule; angles are degrees, growing clockwise.
class VornFlatCanvas {
public:
    VornFlatCanvas(Cairo::RefPtr<Cairo::Context> cr, const VornEmblemTone& tone) : cr_(std::move(cr)), tone_(tone) {}

    const VornEmblemTone& tone() const { return tone_; }
    // Steps painted so far.
    int steps() const { return steps_; }

    void rect(const VornFlatPaint& paint, double x, double y, double w, double h, double radius);
    void rectOutline(const VornFlatPaint& paint, double x, double y, double w, double h, double radius, double width);
    void ellipse(const VornFlatPaint& paint, double x, double y, double w, double h);
    void ellipseOutline(const VornFlatPaint& paint, double x, double y, double w, double h, double width);
    // A circle by its centre and diameter.
    void disc(const VornFlatPaint& paint, double cx, double cy, double diameter);
    void polygon(const VornFlatPaint& paint, std::initializer_list<VornFlatPoint> points);
    void polyline(const VornFlatPaint& paint, std::initializer_list<VornFlatPoint> points, double width);
    void line(const VornFlatPaint& paint, VornFlatPoint from, VornFlatPoint to, double width);
    void arc(const VornFlatPaint& paint, VornFlatPoint centre, double radius, double startDegrees, double endDegrees,
             double width);
    // A closed, filled path.
    void shape(const VornFlatPaint& paint, const std::function<void(VornFlatPath&)>& build);
    // An open, stroked path.
    void curveStroke(const VornFlatPaint& paint, const std::function<void(VornFlatPath&)>& build, double width);

    // Steps drawn in a frame turned by `degrees` about `pivot`.
    void rotated(VornFlatPoint pivot, double degrees, const std::function<void()>& steps);
    // White glass only: a full knockout, so a clear gap separates a shape from those beneath.
    void glassGap(const std::function<void(const VornFlatPaint&)>& shape);

    // A stroked line with a chevron of `head` units at its end.
    void arrow(const VornFlatPaint& paint, VornFlatPoint from, VornFlatPoint to, double width, double head);
    // A chevron at the arc's point at `degrees`, pointing clockwise or against it.
    void arcArrowhead(const VornFlatPaint& paint, VornFlatPoint centre, double radius, double degrees, bool clockwise,
                      double size, double width);

private:
    void chevron(const VornFlatPaint& paint, VornFlatPoint tip, double angle, double head, double width);
    void fill(const VornFlatPaint& paint, const std::function<void()>& addShape);
    void stroke(const VornFlatPaint& paint, double width, const std::function<void()>& addShape);
    void begin(const VornFlatPaint& paint);
    void roundedRectPath(double x, double y, double w, double h, double radius);
    void ellipsePath(double x, double y, double w, double h);

    Cairo::RefPtr<Cairo::Context> cr_;
    VornEmblemTone tone_;
    int steps_ = 0;
};

}  // namespace vorn
