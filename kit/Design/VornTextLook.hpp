#pragma once

#include <gtkmm/widget.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// The design's text look on a widget, given by its caller: the system font at a size and weight,
// in a colour. The monospaced, rounded and tabular faces are the style sheet's classes
// vorn-monospace, vorn-rounded-text and vorn-tabular-figures.
struct VornTextLook {
    static void font(Gtk::Widget& widget, double size, int weight);
    static void text(Gtk::Widget& widget, double size, int weight, VornColor colour);
};

}  // namespace vorn
