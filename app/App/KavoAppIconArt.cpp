/*
 * Paints the icon at any size, since each measure is a fraction of `size`: a rounded square filled
 * with a diagonal three-stop gradient, then the brand mark clipped to it. The caller's cairo state
 * is saved first and restored at the end.
 */
#include "app/App/KavoAppIconArt.hpp"

#include <numbers>

#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornProductPalette.hpp"

namespace vorn {

void KavoAppIconArt::draw(const Cairo::RefPtr<Cairo::Context>& cr, double size) {
    // For a size of 100 the inset is 6.25, the side 87.5 and the corner radius about 19.7.
    const double inset = size * 0.0625;
    const double side = size - 2 * inset;
    const double radius = side * 0.225;
    cr->save();
    cr->begin_new_path();
    // Four quarter circles, clockwise from the top right; cairo joins each to the next with a
    // straight edge.
    cr->arc(inset + side - radius, inset + radius, radius, -std::numbers::pi / 2, 0);
    cr->arc(inset + side - radius, inset + side - radius, radius, 0, std::numbers::pi / 2);
    cr->arc(inset + radius, inset + side - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cr->arc(inset + radius, inset + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cr->close_path();
    const auto stops = groundStops(VornProductPalette::deepCyan);
    auto ground = Cairo::LinearGradient::create(inset, inset, inset + side, inset + side);
    ground->add_color_stop_rgb(0, stops.topLeft.red, stops.topLeft.green, stops.topLeft.blue);
    ground->add_color_stop_rgb(0.5, stops.middle.red, stops.middle.green, stops.middle.blue);
    ground->add_color_stop_rgb(1, stops.bottomRight.red, stops.bottomRight.green, stops.bottomRight.blue);
    cr->set_source(ground);
    // Keeps the path after filling, so the clip can use the same outline.
    cr->fill_preserve();
    cr->clip();
    // 0.18 on both sides plus 0.64 makes 1, which centres the mark: at size 100 it starts at 22
    // and is 56 wide.
    const double markInset = inset + side * 0.18;
    const double markSide = side * 0.64;
    cr->translate(markInset, markInset);
    VornBrandMark::draw(cr, markSide, markSide);
    cr->restore();
}

}  // namespace vorn
