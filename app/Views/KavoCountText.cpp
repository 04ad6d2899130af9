/*
 * Shows a text centred in the widget, drawn from glyphs that `KavoShapedFigures` supplies.
 * Measuring creates the figures, `setText` uses them to choose between a new layout and a mere
 * redraw, and the snapshot turns their runs into text nodes. All of them go through `figures()`,
 * which renews the figures when the Pango context changes.
 */
#include "app/Views/KavoCountText.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/stylecontext.h>

namespace vorn {
namespace {

int pixels(int pangoUnits) { return PANGO_PIXELS_CEIL(pangoUnits); }

}  // namespace

KavoCountText::KavoCountText(std::string text) : text_(std::move(text)), pangoContext_(get_pango_context()) {}

KavoCountText::~KavoCountText() = default;

void KavoCountText::setText(const std::string& text) {
    if (text == text_) return;
    // Before the first measuring there is no earlier size to compare with, so storing the text is
    // enough.
    if (!figures_) {
        text_ = text;
        return;
    }
    const auto before = figures().line(text_);
    text_ = text;
    const auto after = figures().line(text_);
    // Sizes are compared in whole pixels, as measured: going from 9.2 to 9.8 wide stays at 10 and
    // needs no new layout.
    if (pixels(after.width) != pixels(before.width) || pixels(after.height) != pixels(before.height))
        queue_resize();
    else
        queue_draw();
}

KavoShapedFigures& KavoCountText::figures() const {
    // Pango raises this serial when the context changes, for instance its font, and figures shaped
    // before that would be stale.
    const guint serial = pango_context_get_serial(pangoContext_->gobj());
    if (!figures_ || serial != figuresContextSerial_) {
        figures_ = std::make_unique<KavoShapedFigures>(Pango::Layout::create(pangoContext_));
        figuresContextSerial_ = serial;
    }
    return *figures_;
}

Gtk::SizeRequestMode KavoCountText::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void KavoCountText::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                  int& naturalBaseline) const {
    const auto line = figures().line(text_);
    minimum = natural = pixels(orientation == Gtk::Orientation::HORIZONTAL ? line.width : line.height);
    // -1 tells GTK that the widget reports no baseline.
    minimumBaseline = naturalBaseline = -1;
}

void KavoCountText::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!figures_) return;
    const auto line = figures().line(text_);
    // Uses the same rounding as the measuring, so at its natural size the text starts at 0.
    const float left = static_cast<float>(get_width() - pixels(line.width)) / 2;
    const float top = static_cast<float>(get_height() - pixels(line.height)) / 2;
    const float baseline = top + static_cast<float>(line.baseline) / PANGO_SCALE;
    const GdkRGBA colour = *get_style_context()->get_color().gobj();
    figures().forEachRun(text_, [&](PangoFont* font, PangoGlyphString& glyphs, int x) {
        const graphene_point_t origin{left + static_cast<float>(x) / PANGO_SCALE, baseline};
        // GSK returns null for a run with nothing visible to draw.
        if (GskRenderNode* node = gsk_text_node_new(font, &glyphs, &colour, &origin)) {
            gtk_snapshot_append_node(snapshot->gobj(), node);
            gsk_render_node_unref(node);
        }
    });
}

}  // namespace vorn
