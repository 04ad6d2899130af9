/*
 * Shows an app's emblem in a GTK drawing area. The emblem comes as a bitmap from
 * VornEmblemRenderer and is scaled to the largest centred square of the area. The static paint
 * needs no widget, only a Cairo context; the widget's draw adds the surrounding text colour when
 * it is a template.
 */
#include "kit/Design/Emblems/VornAppEmblem.hpp"

#include <algorithm>
#include <cmath>

#include "kit/Design/Emblems/VornEmblemRenderer.hpp"

namespace vorn {

VornAppEmblem::VornAppEmblem(VornAppIdentity app, double size, bool asTemplate)
    : app_(app), size_(size), asTemplate_(asTemplate) {
    // Rounded up because GTK takes whole numbers: a size of 16.5 asks for 17.
    const int side = static_cast<int>(std::ceil(size));
    set_content_width(side);
    set_content_height(side);
    set_draw_func(sigc::mem_fun(*this, &VornAppEmblem::draw));
}

void VornAppEmblem::paint(const Cairo::RefPtr<Cairo::Context>& cr, VornAppIdentity app, double size, double width,
                          double height, const std::optional<Gdk::RGBA>& templateColour) {
    const auto image = VornEmblemRenderer::image(app, size, 2, templateColour.has_value());
    const double side = std::min(width, height);
    // Dividing by the real pixel width makes the result independent of the bitmap's resolution: in
    // a 40 x 32 area the emblem is 32 wide and starts at x 4.
    const double pixels = image.bitmap->get_width();
    cr->save();
    cr->translate((width - side) / 2, (height - side) / 2);
    cr->scale(side / pixels, side / pixels);
    auto pattern = Cairo::SurfacePattern::create(image.bitmap);
    pattern->set_filter(Cairo::SurfacePattern::Filter::BEST);
    if (templateColour) {
        cr->set_source_rgba(templateColour->get_red(), templateColour->get_green(), templateColour->get_blue(),
                            templateColour->get_alpha());
        // A mask uses only the bitmap's alpha, so the template colour shows and the bitmap's own
        // colours do not.
        cr->mask(pattern);
    } else {
        cr->set_source(pattern);
        cr->paint();
    }
    cr->restore();
}

void VornAppEmblem::draw(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
    paint(cr, app_, size_, width, height, asTemplate_ ? std::optional(get_style_context()->get_color()) : std::nullopt);
}

}  // namespace vorn
