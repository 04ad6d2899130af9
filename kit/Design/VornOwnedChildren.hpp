#pragma once

#include <gtkmm/widget.h>

namespace vorn {

// A container of our own must let its children go before GTK finalizes it. When a parent disposes a
// managed container, its C++ destructor runs only during finalization, after GTK has checked for
// children, so the children are released on the destroy signal too.
struct VornOwnedChildren {
    // Call once, from the container's constructor.
    static void releaseWhenDestroyed(Gtk::Widget& container);
    static void release(Gtk::Widget& container);
};

}  // namespace vorn
