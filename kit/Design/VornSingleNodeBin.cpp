#include "kit/Design/VornSingleNodeBin.hpp"

#include <gtk/gtk.h>
#include <gtkmm/binlayout.h>

namespace vorn {

bool VornSingleNodeBin::drawsAsOneNode(Gtk::Widget& widget) {
    static const bool onItsGtk = VornGtkRelease::running() == writtenFor;
    if (!onItsGtk) return false;
    GtkNative* native = gtk_widget_get_native(widget.gobj());
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    return renderer && G_TYPE_CHECK_INSTANCE_TYPE(renderer, GSK_TYPE_CAIRO_RENDERER);
}

void vornSnapshotChildrenAsOneNode(Gtk::Widget& widget, const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!VornSingleNodeBin::drawsAsOneNode(widget)) {
        for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
            gtk_widget_snapshot_child(widget.gobj(), child->gobj(), snapshot->gobj());
        return;
    }
    GtkSnapshot* children = gtk_snapshot_new();
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling())
        gtk_widget_snapshot_child(widget.gobj(), child->gobj(), children);
    GskRenderNode* node = gtk_snapshot_free_to_node(children);
    if (!node) return;
    graphene_rect_t bounds;
    gsk_render_node_get_bounds(node, &bounds);
    // Kept as drawing commands, not pixels: each frame draws them where the window lies on the device,
    // as the renderer would draw the nodes themselves, and only over the part the frame's damage meets.
    cairo_t* cr = gtk_snapshot_append_cairo(snapshot->gobj(), &bounds);
    gsk_render_node_draw(node, cr);
    cairo_destroy(cr);
    gsk_render_node_unref(node);
}

VornSingleNodeBin::VornSingleNodeBin() {
    set_layout_manager(Gtk::BinLayout::create());
    // A bin its parent disposes is finalized before its C++ side goes, and must not still hold its child then.
    signal_destroy().connect(sigc::mem_fun(*this, &VornSingleNodeBin::releaseChild));
}

VornSingleNodeBin::VornSingleNodeBin(Gtk::Widget& child) : VornSingleNodeBin() { setChild(child); }

VornSingleNodeBin::~VornSingleNodeBin() { releaseChild(); }

void VornSingleNodeBin::releaseChild() {
    childVisibility_.disconnect();
    // Nothing is left to release once GTK has finalized the bin.
    if (!gobj()) return;
    // Asked each time: a child that is a member of another widget can leave when that widget goes.
    if (auto* child = get_first_child()) child->unparent();
}

void VornSingleNodeBin::setChild(Gtk::Widget& child) {
    releaseChild();
    child.set_parent(*this);
    set_visible(child.get_visible());
    childVisibility_ =
        child.property_visible().signal_changed().connect([this, &child] { set_visible(child.get_visible()); });
}

void VornSingleNodeBin::compute_expand_vfunc(bool& hexpand, bool& vexpand) {
    // A bin takes the room its child asks for, as a box would.
    auto* child = get_first_child();
    hexpand = child && child->compute_expand(Gtk::Orientation::HORIZONTAL);
    vexpand = child && child->compute_expand(Gtk::Orientation::VERTICAL);
}

void VornSingleNodeBin::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    vornSnapshotChildrenAsOneNode(*this, snapshot);
}

}  // namespace vorn
