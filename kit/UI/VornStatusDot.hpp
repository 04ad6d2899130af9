#pragma once

#include "kit/Design/VornColor.hpp"

#include <gtkmm/drawingarea.h>

namespace vorn {

// A filled circle of one colour, as status lights show.
class VornStatusDot : public Gtk::DrawingArea {
public:
    VornStatusDot(int diameter, VornColor colour);
    void setColour(VornColor colour);
    VornColor colour() const { return colour_; }

private:
    VornColor colour_;
};

}  // namespace vorn
