/*
 * Under GTK's cairo renderer, draws the children into a texture and adds that to the snapshot as
 * one image; otherwise it draws as a plain box. GTK keeps the resulting node until the widget is
 * redrawn, which is what saves the repeated painting.
 */
#include "app/Views/KavoCachedDrawingBin.hpp"

#include <gsk/gsk.h>
#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

namespace vorn {

KavoCachedDrawingBin::KavoCachedDrawingBin(Gtk::Widget& child) : Gtk::Box(Gtk::Orientation::VERTICAL, 0) {
    append(child);
}

void KavoCachedDrawingBin::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    auto* native = gtk_widget_get_native(GTK_WIDGET(gobj()));
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    // Other renderers keep glyphs and shapes on the graphics card already.
    if (!renderer || !GSK_IS_CAIRO_RENDERER(renderer) || !gsk_renderer_is_realized(renderer)) {
        Gtk::Box::snapshot_vfunc(snapshot);
        return;
    }
    GtkSnapshot* inner = gtk_snapshot_new();
    for (auto* child = get_first_child(); child; child = child->get_next_sibling())
        gtk_widget_snapshot_child(GTK_WIDGET(gobj()), child->gobj(), inner);
    GskRenderNode* node = gtk_snapshot_free_to_node(inner);
    // There is no node when the children drew nothing.
    if (!node) return;
    graphene_rect_t bounds;
    gsk_render_node_get_bounds(node, &bounds);
    // Pixels at the window's scale, placed back at the drawing's own size, so text stays sharp.
    const auto scale = static_cast<float>(get_scale_factor());
    // `drawn` holds a reference of its own whether or not it is replaced by the scaled node, so
    // both releases at the end are needed.
    GskRenderNode* drawn = gsk_render_node_ref(node);
    graphene_rect_t viewport = bounds;
    if (scale != 1) {
        GskTransform* scaling = gsk_transform_scale(nullptr, scale, scale);
        gsk_render_node_unref(drawn);
        drawn = gsk_transform_node_new(node, scaling);
        gsk_transform_unref(scaling);
        // At scale 2, a drawing of 100 by 20 is rendered to 200 by 40 pixels and then placed back
        // into 100 by 20.
        graphene_rect_scale(&bounds, scale, scale, &viewport);
    }
    GdkTexture* pixels = gsk_renderer_render_texture(renderer, drawn, &viewport);
    gtk_snapshot_append_texture(snapshot->gobj(), pixels, &bounds);
    g_object_unref(pixels);
    gsk_render_node_unref(drawn);
    gsk_render_node_unref(node);
}

}  // namespace vorn
