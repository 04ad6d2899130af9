#include "app/Views/KavoRowsInView.hpp"

#include <gtk/gtk.h>

namespace vorn {

KavoRowsInView::KavoRowsInView(Gtk::Widget& rows) : rows_(rows) {}

void KavoRowsInView::follow(const Glib::RefPtr<Gtk::Adjustment>& alongTheRows) {
    scrolled_.disconnect();
    resized_.disconnect();
    adjustment_ = alongTheRows;
    if (!adjustment_) return;
    // Scrolling moves the rows without redrawing them, and a larger view shows more rows.
    scrolled_ = adjustment_->signal_value_changed().connect([this] { rows_.queue_draw(); });
    resized_ = adjustment_->signal_changed().connect([this] { rows_.queue_draw(); });
}

bool KavoRowsInView::snapshot(const Glib::RefPtr<Gtk::Snapshot>& snapshot, bool sideways) {
    auto* view = rows_.get_parent();
    graphene_rect_t shown;
    if (!adjustment_ || !view || !gtk_widget_compute_bounds(view->gobj(), GTK_WIDGET(rows_.gobj()), &shown))
        return false;
    const double start = sideways ? shown.origin.x : shown.origin.y;
    const double end = start + (sideways ? shown.size.width : shown.size.height);
    // Sideways rows run from the right in right-to-left text, so every row is looked at.
    for (auto* row = rows_.get_first_child(); row; row = row->get_next_sibling()) {
        const auto place = row->get_allocation();
        const int from = sideways ? place.get_x() : place.get_y();
        const int length = sideways ? place.get_width() : place.get_height();
        if (from < end && from + length > start) rows_.snapshot_child(*row, snapshot);
    }
    return true;
}

}  // namespace vorn
