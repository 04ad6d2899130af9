/*
 * Paints either an app's emblem or, when the style yields none, the three-piece mark from the
 * geometry header's points. The style is asked on every draw, so the running app's emblem follows
 * the lookup at that time.
 */
#include "kit/Design/VornBrandMark.hpp"

#include "kit/Design/Emblems/VornAppEmblem.hpp"
#include "kit/Design/VornBrandMarkGeometry.hpp"
#include "kit/Design/VornColor.hpp"

namespace vorn {

std::optional<VornAppIdentity> VornBrandMarkStyle::emblem() const {
    if (current_) return VornAppIdentityLookup::current();
    return app_;
}

VornBrandMark::VornBrandMark(int size, VornBrandMarkStyle style) : style_(style), size_(size) {
    set_content_width(size);
    set_content_height(size);
    set_draw_func([this](const Cairo::RefPtr<Cairo::Context>& cr, int w, int h) {
        if (const auto app = style_.emblem())
            VornAppEmblem::paint(cr, *app, size_, w, h);
        else
            draw(cr, w, h);
    });
}

void VornBrandMark::draw(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
    auto body = Cairo::LinearGradient::create(0, 0, w, h);
    const auto mid = VornColor::fromHex(0xEEF1F6, 1);
    const auto end = VornColor::fromHex(0xC3CAD8, 1);
    body->add_color_stop_rgb(0, 1, 1, 1);
    body->add_color_stop_rgb(0.55, mid.red, mid.green, mid.blue);
    body->add_color_stop_rgb(1, end.red, end.green, end.blue);
    // The sheen runs from bottom left to top right, clear up to 0.3, strongest at the middle and
    // clear again from 0.7.
    auto sheen = Cairo::LinearGradient::create(0, h, w, 0);
    sheen->add_color_stop_rgba(0.3, 1, 1, 1, 0);
    sheen->add_color_stop_rgba(0.5, 1, 1, 1, 0.55);
    sheen->add_color_stop_rgba(0.7, 1, 1, 1, 0);
    cr->set_fill_rule(Cairo::Context::FillRule::WINDING);
    for (const auto& piece : VornBrandMarkGeometry::allPieces) {
        // Filling clears the path, so it is traced anew for each pattern: body first, sheen over
        // it. At a width of 32, x 31.95 lands at 15.975.
        for (const auto& pattern : {Cairo::RefPtr<Cairo::Pattern>(body), Cairo::RefPtr<Cairo::Pattern>(sheen)}) {
            cr->begin_new_path();
            cr->move_to(piece[0].x * w / 64, piece[0].y * h / 64);
            for (std::size_t i = 1; i < piece.size(); ++i) cr->line_to(piece[i].x * w / 64, piece[i].y * h / 64);
            cr->close_path();
            cr->set_source(pattern);
            cr->fill();
        }
    }
}

}  // namespace vorn
