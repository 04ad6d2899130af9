#pragma once

#include <gtkmm/box.h>

namespace vorn {

// A translucent card around its content: padding on every edge, rounded corners, a subtle rim.
class VornGlassCard : public Gtk::Box {
public:
    VornGlassCard(double padding, double cornerRadius, Gtk::Orientation orientation = Gtk::Orientation::VERTICAL,
                  int spacing = 0);
};

}  // namespace vorn
