#pragma once

#include <gtkmm/box.h>
#include <gtkmm/image.h>

namespace vorn {

// A symbol set beside text, centred in the height its row gives it, with no baseline of its own. A bare
// image reports a baseline at its font's ascent, and GTK 4.8's box adds the part of each child below its
// baseline to a row's height when it measures the row for a width, but not when it measures it for none: in
// a script whose font reaches far below the line (Arabic), a row of a symbol and wrapping text reported
// itself a pixel shorter than it is for any width, which GTK logs as a critical and may draw as overlapping.
class VornSymbolSlot : public Gtk::Box {
public:
    VornSymbolSlot();

    Gtk::Image& symbol() { return symbol_; }

private:
    Gtk::Image symbol_;
};

}  // namespace vorn
