/*
 * Draws a thin horizontal bar as two capsules, the track first and the tinted fill over it, with
 * the fill's width worked out from the ratio on each drawing.
 */
#include "kit/UI/VornCompactProgressBar.hpp"

#include "kit/Design/VornGlassTokens.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The radius is half the shorter side: 2.5 for a bar 100 by 5, but 2 for a fill 4 by 5. The pop
// must match the push, or the clip would stay on for later drawing.
void appendCapsule(GtkSnapshot* snapshot, float width, float height, VornColor colour) {
    if (width <= 0) return;
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, width, height);
    const float radius = std::min(width, height) / 2;
    GskRoundedRect capsule;
    gsk_rounded_rect_init_from_rect(&capsule, &bounds, radius);
    const GdkRGBA rgba{static_cast<float>(colour.red), static_cast<float>(colour.green),
                       static_cast<float>(colour.blue), static_cast<float>(colour.opacity)};
    gtk_snapshot_push_rounded_clip(snapshot, &capsule);
    gtk_snapshot_append_color(snapshot, &rgba, &bounds);
    gtk_snapshot_pop(snapshot);
}

}  // namespace

VornCompactProgressBar::VornCompactProgressBar(double ratio, VornColor tint) : ratio_(ratio), tint_(tint) {
    set_hexpand(true);
}

double VornCompactProgressBar::clamped(double ratio) {
    // A NaN compares false with everything, so without its own test it would pass both checks and
    // be returned.
    if (std::isnan(ratio) || ratio <= 0) return 0;
    return ratio > 1 ? 1 : ratio;
}

double VornCompactProgressBar::fillWidth(double ratio, double width) {
    const double filled = clamped(ratio);
    // On a bar 200 wide a ratio of 0.01 would give 2 and is raised to 4, 0.5 gives 100, and 0
    // stays 0.
    return std::max(filled * width, filled > 0 ? 4.0 : 0.0);
}

void VornCompactProgressBar::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                           int& minimumBaseline, int& naturalBaseline) const {
    // The width asks for nothing and comes from the horizontal expansion; -1 means no baseline.
    minimum = natural = orientation == Gtk::Orientation::VERTICAL ? height : 0;
    minimumBaseline = naturalBaseline = -1;
}

void VornCompactProgressBar::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto width = static_cast<float>(get_width());
    const auto barHeight = static_cast<float>(get_height());
    appendCapsule(snapshot->gobj(), width, barHeight, VornGlassTokens::surface2);
    appendCapsule(snapshot->gobj(), static_cast<float>(fillWidth(ratio_, width)), barHeight, tint_);
}

}  // namespace vorn
