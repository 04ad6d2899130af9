#include "app/Views/KavoInViewRowsBox.hpp"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

namespace vorn {

KavoInViewRowsBox::KavoInViewRowsBox(int spacing, Gtk::Orientation orientation) : Gtk::Box(orientation, spacing) {}

KavoInViewRowsBox::~KavoInViewRowsBox() {
    scrolled_.disconnect();
    resized_.disconnect();
}

void KavoInViewRowsBox::followScrolling(const Glib::RefPtr<Gtk::Adjustment>& alongTheBox) {
    scrolled_.disconnect();
    resized_.disconnect();
    adjustment_ = alongTheBox;
    if (!adjustment_) return;
    // Scrolling moves the box without redrawing it, and a larger view shows more rows.
    scrolled_ = adjustment_->signal_value_changed().connect([this] { queue_draw(); });
    resized_ = adjustment_->signal_changed().connect([this] { queue_draw(); });
}

void KavoInViewRowsBox::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    auto* view = get_parent();
    graphene_rect_t shown;
    if (!adjustment_ || !view || !gtk_widget_compute_bounds(view->gobj(), GTK_WIDGET(gobj()), &shown)) {
        Gtk::Box::snapshot_vfunc(snapshot);
        return;
    }
    const bool sideways = get_orientation() == Gtk::Orientation::HORIZONTAL;
    const double start = sideways ? shown.origin.x : shown.origin.y;
    const double end = start + (sideways ? shown.size.width : shown.size.height);
    // Sideways rows run from the right in right-to-left text, so every row is looked at.
    for (auto* row = get_first_child(); row; row = row->get_next_sibling()) {
        const auto place = row->get_allocation();
        const int from = sideways ? place.get_x() : place.get_y();
        const int length = sideways ? place.get_width() : place.get_height();
        if (from < end && from + length > start) snapshot_child(*row, snapshot);
    }
}

}  // namespace vorn
