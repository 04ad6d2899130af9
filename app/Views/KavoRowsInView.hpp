#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/widget.h>

#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// Draws only the rows (or, sideways, the columns) of a widget inside a scrolled window that lie in
// view. GTK's cairo renderer walks every node of the window on each frame, however small the
// change, so rows scrolled out of sight would cost on every frame.
class KavoRowsInView {
public:
    explicit KavoRowsInView(Gtk::Widget& rows);
    KavoRowsInView(const KavoRowsInView&) = delete;
    KavoRowsInView& operator=(const KavoRowsInView&) = delete;

    // Follows the scrolled window's adjustment along the rows, so rows that scroll into view are drawn.
    void follow(const Glib::RefPtr<Gtk::Adjustment>& alongTheRows);
    // False, having drawn nothing, when there is no view to go by.
    bool snapshot(const Glib::RefPtr<Gtk::Snapshot>& snapshot, bool sideways);

private:
    Gtk::Widget& rows_;
    Glib::RefPtr<Gtk::Adjustment> adjustment_;
    ScopedConnection scrolled_;
    ScopedConnection resized_;
};

}  // namespace vorn
