#pragma once

#include <gtkmm/widget.h>

namespace vorn {

// A widget's tooltip text, given when the tooltip shows. GTK's own setter asks the display where
// the pointer is each time a shown widget's text changes, in case its tooltip is open: a round
// trip to the display server for every tooltip of a window being built, and for every refresh that
// changes one. The text is also the widget's accessible description, as with GTK's setter.
class VornTooltip {
public:
    // An empty text takes the tooltip away.
    static void set(Gtk::Widget& widget, const Glib::ustring& text);
    // The text set here, or else the one set through GTK.
    static Glib::ustring text(const Gtk::Widget& widget);
};

}  // namespace vorn
