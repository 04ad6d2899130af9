#pragma once

#include <gtkmm/widget.h>

namespace vorn {

// Over a slider or spin button inside a scrolled view, the mouse wheel scrolls the view unless that
// control has the keyboard focus: a wheel turned to move down a sheet must not change every value
// that passes under the pointer.
struct VornWheelFollowsFocus {
    // Routes every wheel turn that lands inside `root`, on controls added later too.
    static void install(Gtk::Widget& root);
};

}  // namespace vorn
