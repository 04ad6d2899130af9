#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/widget.h>

namespace vorn {

// Brings a part of a scrolled window's content into view, moving the view no further than it must.
class VornScrollIntoView {
public:
    // Scrolls the nearest scrolled window around `widget` once the layout that follows has been made, so a
    // widget shown or grown a moment ago is placed where it will be drawn. A widget taller than the view shows
    // its top. Nothing happens when `widget` goes first.
    static void afterLayout(Gtk::Widget& widget);

    // The value of `adjustment` nearest to its own that shows the content from `start` to `end`; the start
    // when they do not fit.
    static double valueShowing(const Gtk::Adjustment& adjustment, double start, double end);
};

}  // namespace vorn
