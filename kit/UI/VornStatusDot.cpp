/*
 * Draws a filled circle from the stored colour at each paint, so a changed colour needs a redraw
 * request to show.
 */
#include "kit/UI/VornStatusDot.hpp"

#include <numbers>

namespace vorn {

VornStatusDot::VornStatusDot(int diameter, VornColor colour) : colour_(colour) {
    set_content_width(diameter);
    set_content_height(diameter);
    set_valign(Gtk::Align::CENTER);
    set_draw_func([this](const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
        // The shorter side sets the size: 20 by 10 gives a centred circle of radius 5.
        cr->arc(width / 2.0, height / 2.0, std::min(width, height) / 2.0, 0, 2 * std::numbers::pi);
        cr->set_source_rgba(colour_.red, colour_.green, colour_.blue, colour_.opacity);
        cr->fill();
    });
}

void VornStatusDot::setColour(VornColor colour) {
    colour_ = colour;
    queue_draw();
}

}  // namespace vorn
