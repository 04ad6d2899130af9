#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <sigc++/connection.h>

namespace vorn {

// A box of rows (or, laid out sideways, of columns) inside a scrolled window that draws only the
// rows in view. GTK's cairo renderer walks every node of the window on each frame, however small
// the change, so rows scrolled out of sight would cost on every frame.
class KavoInViewRowsBox : public Gtk::Box {
public:
    explicit KavoInViewRowsBox(int spacing, Gtk::Orientation orientation = Gtk::Orientation::VERTICAL);
    ~KavoInViewRowsBox() override;

    // Follows the scrolled window's adjustment along the box, so rows that scroll into view are drawn.
    void followScrolling(const Glib::RefPtr<Gtk::Adjustment>& alongTheBox);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    Glib::RefPtr<Gtk::Adjustment> adjustment_;
    sigc::connection scrolled_;
    sigc::connection resized_;
};

}  // namespace vorn
