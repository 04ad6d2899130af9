/*
 * Draws either the live child or a stored image of it. setHeld only flips the state and queues a
 * redraw; the picture is taken lazily by snapshot_vfunc on the first held frame and reused until
 * the width, height or scale factor changes. Letting go and destruction both drop it.
 */
#include "app/Views/KavoHeldDrawingBin.hpp"

#include <algorithm>

#include <gtkmm/binlayout.h>
#include <gtkmm/snapshot.h>

namespace vorn {

KavoHeldDrawingBin::KavoHeldDrawingBin(Gtk::Widget& child) : child_(child) {
    set_layout_manager(Gtk::BinLayout::create());
    set_hexpand(true);
    set_vexpand(true);
    child_.set_parent(*this);
}

KavoHeldDrawingBin::~KavoHeldDrawingBin() {
    dropPicture();
    // The child is held by reference and parented by hand, so it has to be unparented here, before
    // this widget goes away.
    child_.unparent();
}

void KavoHeldDrawingBin::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!held_) dropPicture();
    queue_draw();
}

void KavoHeldDrawingBin::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!held_) {
        snapshot_child(child_, snapshot);
        return;
    }
    if (get_width() <= 0 || get_height() <= 0) return;
    if (!picture_ || pictureWidth_ != get_width() || pictureHeight_ != get_height() ||
        pictureScale_ != get_scale_factor())
        takePicture();
    // The same node on every frame: the renderer finds nothing changed here and draws none of it again.
    gtk_snapshot_append_node(snapshot->gobj(), picture_);
}

void KavoHeldDrawingBin::takePicture() {
    dropPicture();
    pictureWidth_ = get_width();
    pictureHeight_ = get_height();
    pictureScale_ = get_scale_factor();
    // The image has device pixels but is drawn in widget coordinates: 800 by 600 at scale 2 makes
    // a 1600 by 1200 surface, and the device scale set below keeps the child's drawing at 800 by
    // 600.
    const int scale = std::max(1, pictureScale_);
    GtkSnapshot* childSnapshot = gtk_snapshot_new();
    gtk_widget_snapshot_child(gobj(), child_.gobj(), childSnapshot);
    GskRenderNode* drawing = gtk_snapshot_free_to_node(childSnapshot);
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pictureWidth_ * scale, pictureHeight_ * scale);
    cairo_surface_set_device_scale(image, scale, scale);
    // A child that draws nothing yields a null node; the image then stays transparent and is still
    // wrapped as a valid picture.
    if (drawing) {
        cairo_t* context = cairo_create(image);
        gsk_render_node_draw(drawing, context);
        cairo_destroy(context);
        gsk_render_node_unref(drawing);
    }
    const graphene_rect_t bounds =
        GRAPHENE_RECT_INIT(0, 0, static_cast<float>(pictureWidth_), static_cast<float>(pictureHeight_));
    picture_ = gsk_cairo_node_new(&bounds);
    cairo_t* context = gsk_cairo_node_get_draw_context(picture_);
    cairo_set_source_surface(context, image, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    cairo_surface_destroy(image);
}

void KavoHeldDrawingBin::dropPicture() {
    if (picture_) gsk_render_node_unref(picture_);
    picture_ = nullptr;
}

}  // namespace vorn
