#pragma once

#include <gtk/gtk.h>

namespace vorn {

// Rounded shapes of the feed's cards, appended as borders. GTK's cairo renderer fills a border in one
// go, where a colour under a rounded clip costs a mask of its own on every frame; and a new card on
// top moves every card in view, so each of their shapes is drawn again.
struct KavoFeedRoundedShape {
    // All of `box`, its corners rounded by `radius`: a border as thick as half the box.
    static void fill(GtkSnapshot* snapshot, const graphene_rect_t& box, float radius, const GdkRGBA& colour);
    // A line `width` wide inside the rounded edge of `box`.
    static void edge(GtkSnapshot* snapshot, const graphene_rect_t& box, float radius, float width,
                     const GdkRGBA& colour);
};

}  // namespace vorn
