#pragma once

#include <string>

#include <gtkmm/button.h>

namespace vorn {

// A light filled button that shrinks a little while pressed.
struct VornPrimaryButtonStyle {
    static void apply(Gtk::Button& button);
};

// A translucent button; `isActive` gives it the stronger fill and rim.
struct VornGlassButtonStyle {
    static void apply(Gtk::Button& button, bool isActive);
};

// A button drawn only by its label (no bezel); the label is the whole hit area.
struct VornPlainButtonStyle {
    static void apply(Gtk::Button& button);
};

// A label with a leading symbol, as the design's buttons show them.
Gtk::Widget* vornMakeSymbolLabel(const std::string& symbolName, const std::string& text);

}  // namespace vorn
