#include "app/Views/KavoInViewRowsBox.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

namespace vorn {

KavoInViewRowsBox::KavoInViewRowsBox(int spacing) : Gtk::Box(Gtk::Orientation::VERTICAL, spacing) {}

KavoInViewRowsBox::~KavoInViewRowsBox() {
    scrolled_.disconnect();
    resized_.disconnect();
}

void KavoInViewRowsBox::followScrolling(const Glib::RefPtr<Gtk::Adjustment>& vertical) {
    scrolled_.disconnect();
    resized_.disconnect();
    vertical_ = vertical;
    if (!vertical_) return;
    // Scrolling moves the box without redrawing it, and a taller view shows more rows.
    scrolled_ = vertical_->signal_value_changed().connect([this] { queue_draw(); });
    resized_ = vertical_->signal_changed().connect([this] { queue_draw(); });
}

void KavoInViewRowsBox::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    auto* view = get_parent();
    graphene_rect_t shown;
    if (!vertical_ || !view || !gtk_widget_compute_bounds(view->gobj(), GTK_WIDGET(gobj()), &shown)) {
        Gtk::Box::snapshot_vfunc(snapshot);
        return;
    }
    const double top = shown.origin.y;
    const double bottom = top + shown.size.height;
    // Rows are laid out top to bottom in the box's own coordinates.
    for (auto* row = get_first_child(); row; row = row->get_next_sibling()) {
        const auto place = row->get_allocation();
        if (place.get_y() >= bottom) break;
        if (place.get_y() + place.get_height() > top) snapshot_child(*row, snapshot);
    }
}

}  // namespace vorn
