#pragma once

#include <gtkmm/box.h>

namespace vorn {

// Holds one widget and, when the window draws with cairo, keeps that widget's drawing as pixels
// made once, until the widget changes. GTK's cairo renderer paints every text, border and
// rounded corner again wherever the window is damaged, so a list whose rows move (a new row on
// top) repaints every row in view; a row held here is one image to copy instead.
class KavoCachedDrawingBin : public Gtk::Box {
public:
    explicit KavoCachedDrawingBin(Gtk::Widget& child);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

}  // namespace vorn
