#pragma once

#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/scrolledwindow.h>

namespace vorn {

// A row of chips that scrolls sideways when it is wider than its room, so every chip stays reachable, with no
// scrollbar: one below the chips stood there for good, taking room, and one laid over them took their clicks.
// The mouse wheel and the touchpad turn it sideways, a chip that takes the keyboard focus is scrolled into view,
// an edge beyond which more chips lie is shaded (the style sheet's undershoot), and the row opens at its start,
// which lies on the right in right-to-left text.
class VornChipScroller : public Gtk::ScrolledWindow {
public:
    VornChipScroller();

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
