#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include <gtkmm/cssprovider.h>
#include <gtkmm/widget.h>

namespace vorn {

// Style values known only at run time: a service's accent colour, the host palette's accent.
// GTK has no inline style, so each distinct set of values becomes a class of one display-wide
// sheet of its own, above the application's sheet; widgets with equal values share the class.
// Everything fixed belongs in the style sheet under resources/style. Lives on the main thread.
class VornComputedStyle {
public:
    struct Value {
        std::string property;   // "color", "border-color", …
        std::string value;      // "rgba(…)", …
        std::string part = {};  // empty for the widget itself, or what follows its class (".on", " label")
    };

    // Gives `widget` these values on top of those it was given before; a later value of a property
    // replaces the earlier one.
    static void set(Gtk::Widget& widget, std::initializer_list<Value> values);

private:
    VornComputedStyle();
    static VornComputedStyle& shared();
    // The class carrying `rules`, made and loaded on first use.
    const std::string& classFor(const std::string& rules);

    Glib::RefPtr<Gtk::CssProvider> provider_;
    std::map<std::string, std::string> classesByRules_;
    std::string text_;
};

}  // namespace vorn
