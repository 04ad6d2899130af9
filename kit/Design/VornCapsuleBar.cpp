/*
 * Draws a horizontal progress bar: a full-width rounded track, then a gradient fill whose width
 * comes from the fraction. One path helper shapes both, after the draw function has moved the
 * origin to centre the bar vertically.
 */
#include "kit/Design/VornCapsuleBar.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {
namespace {

void capsule(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
    constexpr double quarter = std::numbers::pi / 2;
    // Half the shorter side keeps the ends round even for a fill narrower than the bar is high: 4
    // by 6 gives a radius of 2.
    const double r = std::min(width, height) / 2;
    cr->begin_new_sub_path();
    cr->arc(width - r, r, r, -quarter, 0);
    cr->arc(width - r, height - r, r, 0, quarter);
    cr->arc(r, height - r, r, quarter, 2 * quarter);
    cr->arc(r, r, r, 2 * quarter, 3 * quarter);
    cr->close_path();
}

}  // namespace

double VornCapsuleBar::fillWidth(double fraction, double width, double minimumFill) {
    // NaN needs its own case, as clamp would not bring it into range.
    const double share = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    // With width 200 and minimum 6, a fraction of 0.01 gives 6 rather than 2 and zero gives 0; on
    // a bar 4 wide the same 0.01 stops at 4.
    return std::min(std::max(share > 0 ? minimumFill : 0.0, share * width), width);
}

VornCapsuleBar::VornCapsuleBar(double fraction, const Look& look) : fraction_(fraction), look_(look) {
    set_content_height(static_cast<int>(std::ceil(look.height)));
    set_hexpand(true);
    set_valign(Gtk::Align::CENTER);
    set_draw_func([this](const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
        const double top = (height - look_.height) / 2;
        cr->translate(0, top);
        capsule(cr, width, look_.height);
        cr->set_source_rgba(look_.track.red, look_.track.green, look_.track.blue, look_.track.opacity);
        cr->fill();
        const double fill = fillWidth(fraction_, width, look_.minimumFill);
        if (fill <= 0) return;
        auto gradient = Cairo::LinearGradient::create(0, 0, fill, 0);
        gradient->add_color_stop_rgba(0, look_.fillFrom.red, look_.fillFrom.green, look_.fillFrom.blue,
                                      look_.fillFrom.opacity);
        gradient->add_color_stop_rgba(1, look_.fillTo.red, look_.fillTo.green, look_.fillTo.blue, look_.fillTo.opacity);
        capsule(cr, fill, look_.height);
        cr->set_source(gradient);
        cr->fill();
    });
}

}  // namespace vorn
