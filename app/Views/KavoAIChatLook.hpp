#pragma once

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// Builders the assistant panel's parts share: its accent colour, rows and columns, insets and
// borderless buttons.
struct KavoAIChatLook {
    static VornColor accent();
    static Gtk::Box* row(int spacing);
    static Gtk::Box* column(int spacing);
    // An inset of `horizontal` and `vertical` pixels inside the widget's own surface.
    static void pad(Gtk::Widget& widget, int horizontal, int vertical);
    // Empty space that takes what a row has left.
    static Gtk::Widget* spacer();
    static Gtk::Button* plainButton(Gtk::Widget& content, std::function<void()> action);
};

}  // namespace vorn
