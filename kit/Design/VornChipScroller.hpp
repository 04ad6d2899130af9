#pragma once

#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/scrolledwindow.h>

namespace vorn {

// A row of chips that scrolls sideways when it is wider than its room, so every chip stays reachable: a
// thin scrollbar below the chips shows while the row is wider than its room, the mouse wheel turns it sideways,
// a chip that takes the keyboard focus is scrolled into view, and the row opens at its start, which lies on
// the right in right-to-left text.
class VornChipScroller : public Gtk::ScrolledWindow {
public:
    VornChipScroller();

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;

private:
    bool scrollSideways(double dx, double dy);
    bool rightToLeft() const;
    // The scroll position as a distance from the row's start, kept across new chips, widths and directions.
    void rememberPosition();
    void restorePosition();

    Glib::RefPtr<Gtk::EventControllerScroll> wheel_;
    double distanceFromStart_ = 0;
    bool restoring_ = false;
};

}  // namespace vorn
