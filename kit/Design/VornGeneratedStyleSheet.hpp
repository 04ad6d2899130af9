#pragma once

#include <map>
#include <string>

#include <gtkmm/cssprovider.h>
#include <gtkmm/widget.h>

namespace vorn {

// The rules that vary per use (a service's accent colour, a size chosen by the caller) as classes
// in one style sheet shared by the whole display, so no widget carries a style provider of its
// own. Equal rules share one class. Lives on the main thread.
class VornGeneratedStyleSheet {
public:
    // Gives `widget` the rules of `sheet` on top of those it was given before, later ones
    // winning. In the sheet, the leading "*" or element name of each selector is the widget
    // itself ("* label" is a label inside it, "*.on" the widget with the class "on").
    static void apply(Gtk::Widget& widget, const std::string& sheet);

    // The sheet with each selector bound to `className` (for inspection in tests).
    static std::string scoped(const std::string& sheet, const std::string& className);
    // The whole shared sheet as loaded now.
    static std::string text();

private:
    VornGeneratedStyleSheet();
    static VornGeneratedStyleSheet& shared();
    // The class carrying `sheet`, made and loaded on first use.
    const std::string& classFor(const std::string& sheet);

    Glib::RefPtr<Gtk::CssProvider> provider_;
    std::map<std::string, std::string> classesBySheet_;
    std::string text_;
};

}  // namespace vorn
