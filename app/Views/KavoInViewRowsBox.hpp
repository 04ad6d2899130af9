#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>

#include "app/Views/KavoRowsInView.hpp"

namespace vorn {

// A box of rows (or, laid out sideways, of columns) inside a scrolled window that draws only the
// rows in view.
class KavoInViewRowsBox : public Gtk::Box {
public:
    explicit KavoInViewRowsBox(int spacing, Gtk::Orientation orientation = Gtk::Orientation::VERTICAL);

    // Follows the scrolled window's adjustment along the box, so rows that scroll into view are drawn.
    void followScrolling(const Glib::RefPtr<Gtk::Adjustment>& alongTheBox) { inView_.follow(alongTheBox); }

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    KavoRowsInView inView_{*this};
};

}  // namespace vorn
