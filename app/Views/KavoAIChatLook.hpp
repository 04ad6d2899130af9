#pragma once

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// Builders the assistant panel's parts share: its accent colour, rows and columns and borderless
// buttons.
struct KavoAIChatLook {
    static VornColor accent();
    static Gtk::Box* row(int spacing);
    static Gtk::Box* column(int spacing);
    // Empty space that takes what a row has left.
    static Gtk::Widget* spacer();
    static Gtk::Button* plainButton(Gtk::Widget& content, std::function<void()> action);
};

}  // namespace vorn
