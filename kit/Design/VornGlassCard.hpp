#pragma once

#include <gtkmm/box.h>

namespace vorn {

// A translucent card around its content: rounded corners and a subtle rim; the caller's class
// `styleClass` gives its padding (and other corners where they differ).
class VornGlassCard : public Gtk::Box {
public:
    explicit VornGlassCard(const char* styleClass, Gtk::Orientation orientation = Gtk::Orientation::VERTICAL,
                           int spacing = 0);
};

}  // namespace vorn
