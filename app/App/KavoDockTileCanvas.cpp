/*
 * Clears the target, paints the application icon on it, and then lays either the pills or the seal
 * on top. render makes the image and hands draw a context on it; draw measures each label, asks
 * the layout for the pill's width and frame, and drawPill builds the pill up from shadow to text,
 * each step covering the one before. The helpers share only the cairo context, so a clip set for
 * one pill must be restored before the next is drawn.
 */
#include "app/App/KavoDockTileCanvas.hpp"

#include <pango/pangocairo.h>
#include <pangomm/init.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <numbers>

#include "app/App/KavoAppIconArt.hpp"
#include "app/Layout/KavoDockTileLayout.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"
#include "kit/Design/VornColor.hpp"

namespace vorn {
namespace {

// Leaves a closed path and paints nothing; the caller fills, clips or strokes it. The ends are
// half circles of half the height, joined by the straight edges cairo adds between arcs: a 40 by
// 16 rectangle has a radius of 8 and centres 8 and 32 from its left. It needs a width of at least
// the height.
void capsule(const Cairo::RefPtr<Cairo::Context>& cr, const KavoDockTileRect& r) {
    const double radius = r.height / 2;
    cr->begin_new_sub_path();
    cr->arc(r.x + r.width - radius, r.y + radius, radius, -std::numbers::pi / 2, std::numbers::pi / 2);
    cr->arc(r.x + radius, r.y + radius, radius, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    cr->close_path();
}

Glib::RefPtr<Pango::Layout> labelLayout(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text,
                                        double fontSize) {
    auto layout = Pango::Layout::create(cr);
    Pango::FontDescription font("Sans Bold");
    // An absolute size is in Pango units and ignores the font resolution, so labels keep their
    // proportion to the tile.
    font.set_absolute_size(fontSize * PANGO_SCALE);
    layout->set_font_description(font);
    layout->set_text(text);
    return layout;
}

// A soft drop shadow under a shape: a few widening, fading copies offset downwards.
void shadow(const Cairo::RefPtr<Cairo::Context>& cr, const KavoDockTileRect& r, double opacity, double blur) {
    // With a blur of 3.5 the copies are about 3.5, 2.3 and 1.2 larger than the shape. Each has a
    // third of the opacity, so the shadow is darkest where all three overlap.
    for (int i = 3; i >= 1; --i) {
        const double grow = blur * i / 3;
        capsule(cr, {r.x - grow / 2, r.y + 1.5 - grow / 2, r.width + grow, r.height + grow});
        cr->set_source_rgba(0, 0, 0, opacity / 3);
        cr->fill();
    }
}

void drawPill(const Cairo::RefPtr<Cairo::Context>& cr, const KavoDockBadgeItem& item, const KavoDockTileRect& r,
              const KavoDockTileLayout& layout, bool dimmed) {
    const auto fill = VornColor::fromHex(item.accentHex, dimmed ? 0.65 : 1.0);
    cr->save();
    shadow(cr, r, 0.42, 3.5);
    capsule(cr, r);
    cr->set_source_rgba(fill.red, fill.green, fill.blue, fill.opacity);
    cr->fill();
    cr->restore();

    // The gloss is painted over the whole clip, so the clip is kept between save and restore; the
    // border and text that follow would be cut by it.
    cr->save();
    capsule(cr, r);
    cr->clip();
    auto gloss = Cairo::LinearGradient::create(r.x + r.width / 2, r.y, r.x + r.width / 2, r.y + r.height);
    gloss->add_color_stop_rgba(0, 1, 1, 1, 0.22);
    gloss->add_color_stop_rgba(0.55, 1, 1, 1, 0);
    cr->set_source(gloss);
    cr->paint();
    cr->restore();

    cr->save();
    // The inset is half the line width, so the border's outer edge falls on the pill's own edge:
    // 40 wide gives a path of 38.2, and the stroke adds 0.9 on each side.
    capsule(cr, {r.x + 0.9, r.y + 0.9, r.width - 1.8, r.height - 1.8});
    cr->set_source_rgba(1, 1, 1, dimmed ? 0.65 : 0.95);
    cr->set_line_width(1.8);
    cr->stroke();
    cr->restore();

    const int characters = kavoLabelCharacterCount(item.label);
    auto text = labelLayout(cr, item.label, layout.labelFontSize(characters));
    int width = 0, height = 0;
    text->get_pixel_size(width, height);
    if (KavoDockBadgePlanner::prefersDarkText(item.accentHex))
        cr->set_source_rgba(0.08, 0.08, 0.08, 0.96);
    else
        cr->set_source_rgb(1, 1, 1);
    cr->move_to(r.x + r.width / 2 - width / 2.0, r.y + r.height / 2 - height / 2.0 + 0.3);
    text->show_in_cairo_context(cr);
}

void drawDoNotDisturbSeal(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) {
    const auto seal = KavoDockTileLayout::sealFrame(width, height);
    const double cx = seal.x + seal.width / 2, cy = seal.y + seal.height / 2, radius = seal.width / 2;
    cr->save();
    for (int i = 3; i >= 1; --i) {
        cr->arc(cx, cy + 1.5, radius + 3.5 * i / 6, 0, 2 * std::numbers::pi);
        cr->set_source_rgba(0, 0, 0, 0.38 / 3);
        cr->fill();
    }
    cr->arc(cx, cy, radius, 0, 2 * std::numbers::pi);
    cr->set_source_rgba(0.14, 0.17, 0.28, 0.96);
    // The path is kept for the stroke that outlines the same circle.
    cr->fill_preserve();
    cr->set_source_rgba(1, 1, 1, 0.9);
    cr->set_line_width(1.8);
    cr->stroke();
    // A crescent moon in the seal (the symbol set is not available here, so it is drawn).
    const double moon = (seal.width - 12) / 2;
    cr->arc(cx, cy, moon, 0, 2 * std::numbers::pi);
    cr->arc_negative(cx + moon * 0.45, cy - moon * 0.35, moon * 0.85, 2 * std::numbers::pi, 0);
    cr->set_fill_rule(Cairo::Context::FillRule::EVEN_ODD);
    cr->set_source_rgb(1.0, 0.72, 0.3);
    cr->fill();
    cr->restore();
}

}  // namespace

void KavoDockTileCanvas::draw(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height,
                              const KavoDockBadgePlan& plan) {
    // The clear operator makes every pixel transparent whatever the source; restore brings normal
    // drawing back for the icon.
    cr->save();
    cr->set_operator(Cairo::Context::Operator::CLEAR);
    cr->paint();
    cr->restore();
    KavoAppIconArt::draw(cr, std::min(width, height));
    const int count = static_cast<int>(plan.badges.size());
    // The seal appears only without badges. With badges, do-not-disturb shows as paler pills
    // instead.
    if (count == 0) {
        if (plan.doNotDisturb) drawDoNotDisturbSeal(cr, width, height);
        return;
    }
    const auto layout = KavoDockTileLayout::forBadgeCount(count);
    for (int i = 0; i < std::min(count, KavoDockTileLayout::maxPills); ++i) {
        const auto& item = plan.badges[static_cast<std::size_t>(i)];
        // The label is measured at the layout's nominal size to find the pill's width, while
        // drawPill may set it in another size chosen by its character count.
        auto measured = labelLayout(cr, item.label, layout.nominalFontSize);
        int labelWidth = 0, labelHeight = 0;
        measured->get_pixel_size(labelWidth, labelHeight);
        const double pillWidth = layout.pillWidth(labelWidth, kavoLabelCharacterCount(item.label));
        drawPill(cr, item, layout.pillFrame(i, pillWidth, width, height), layout, plan.doNotDisturb);
    }
}

Cairo::RefPtr<Cairo::ImageSurface> KavoDockTileCanvas::render(const KavoDockBadgePlan& plan) {
    auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, tileSize, tileSize);
    auto cr = Cairo::Context::create(surface);
    draw(cr, tileSize, tileSize, plan);
    // Pending drawing must reach the image before a caller reads its pixels directly.
    surface->flush();
    return surface;
}

}  // namespace vorn
