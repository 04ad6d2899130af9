#pragma once

#include <string>

#include <gtkmm/widget.h>

namespace vorn {

// The glass look as one application-wide style sheet built from the tokens, and a way to give
// one widget its own rules (radii and paddings that vary per use) through classes of the one
// shared generated sheet.
struct VornGlassStyle {
    // Installs the shared style sheet on the default display once; later calls do nothing.
    static void install();
    // The shared style sheet's text (for inspection in tests).
    static std::string sheet();
    // Adds `css` (declarations for the widget itself) to this widget only.
    static void applyOwnRules(Gtk::Widget& widget, const std::string& css);
    // Adds a whole style sheet to this widget only ("*" is the widget, "*.name" it with a class,
    // "* label" a label inside it).
    static void applyOwnSheet(Gtk::Widget& widget, const std::string& sheet);
};

}  // namespace vorn
