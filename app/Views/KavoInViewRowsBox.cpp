/*
 * Lets inView_ draw the rows first, telling it whether they run sideways; when it returns false,
 * the ordinary box drawing runs.
 */
#include "app/Views/KavoInViewRowsBox.hpp"

namespace vorn {

KavoInViewRowsBox::KavoInViewRowsBox(int spacing, Gtk::Orientation orientation) : Gtk::Box(orientation, spacing) {}

void KavoInViewRowsBox::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!inView_.snapshot(snapshot, get_orientation() == Gtk::Orientation::HORIZONTAL))
        Gtk::Box::snapshot_vfunc(snapshot);
}

}  // namespace vorn
