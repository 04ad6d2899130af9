/*
 * Turns a box, a radius and a thickness into a single GTK border node; filling and edging differ
 * only in the four widths they hand to the shared helper.
 */
#include "app/Views/KavoFeedRoundedShape.hpp"

namespace vorn {
namespace {

void appendBorder(GtkSnapshot* snapshot, const graphene_rect_t& box, float radius, const float (&widths)[4],
                  const GdkRGBA& colour) {
    GskRoundedRect outline;
    gsk_rounded_rect_init_from_rect(&outline, &box, radius);
    const GdkRGBA colours[4] = {colour, colour, colour, colour};
    gtk_snapshot_append_border(snapshot, &outline, widths, colours);
}

}  // namespace

void KavoFeedRoundedShape::fill(GtkSnapshot* snapshot, const graphene_rect_t& box, float radius,
                                const GdkRGBA& colour) {
    const float down = box.size.height / 2;
    const float across = box.size.width / 2;
    // The widths run top, right, bottom, left. A box of 87 by 18 gets 9 above and below and 43.5
    // at each side, so the borders meet in the middle and leave no hole.
    appendBorder(snapshot, box, radius, {down, across, down, across}, colour);
}

void KavoFeedRoundedShape::edge(GtkSnapshot* snapshot, const graphene_rect_t& box, float radius, float width,
                                const GdkRGBA& colour) {
    appendBorder(snapshot, box, radius, {width, width, width, width}, colour);
}

}  // namespace vorn
