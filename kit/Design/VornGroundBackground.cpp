#include "kit/Design/VornGroundBackground.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

namespace vorn {
namespace {

GdkRGBA rgba(const VornColor& c) {
    return {static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
            static_cast<float>(c.opacity)};
}

}  // namespace

VornGroundBackground::VornGroundBackground(VornProductPalette palette) : palette_(palette) {
    set_can_target(false);
    set_hexpand(true);
    set_vexpand(true);
}

void VornGroundBackground::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const float w = static_cast<float>(get_width());
    const float h = static_cast<float>(get_height());
    if (w <= 0 || h <= 0) return;
    const auto stops = groundStops(palette_);
    const GskColorStop ground[] = {
        {0.0f, rgba(stops.topLeft)}, {0.5f, rgba(stops.middle)}, {1.0f, rgba(stops.bottomRight)}};
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, w, h);
    const graphene_point_t start = GRAPHENE_POINT_INIT(0, 0);
    const graphene_point_t end = GRAPHENE_POINT_INIT(w, h);
    gtk_snapshot_append_linear_gradient(snapshot->gobj(), &bounds, &start, &end, ground, 3);

    // Radii 20 to 520 around the corner: the glow's stops are placed along the end radius.
    const float endRadius = 520.0f;
    const GskColorStop glow[] = {{20.0f / endRadius, {1, 1, 1, 0.09f}}, {1.0f, {1, 1, 1, 0}}};
    const graphene_point_t corner = GRAPHENE_POINT_INIT(0, 0);
    gtk_snapshot_append_radial_gradient(snapshot->gobj(), &bounds, &corner, endRadius, endRadius, 0.0f, 1.0f, glow, 2);
}

}  // namespace vorn
