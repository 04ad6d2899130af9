/*
 * Gives buttons their look by setting CSS classes, and builds the icon-and-text content to put in
 * them.
 */
#include "kit/Design/VornButtonStyles.hpp"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "kit/Design/VornSymbolIcons.hpp"

namespace vorn {

void VornPrimaryButtonStyle::apply(Gtk::Button& button) {
    // A button may change style later: the primary and glass classes replace each other, so the
    // two looks do not mix.
    button.remove_css_class("vorn-glass-button");
    button.add_css_class("vorn-primary-button");
}

void VornGlassButtonStyle::apply(Gtk::Button& button, bool isActive) {
    button.remove_css_class("vorn-primary-button");
    button.add_css_class("vorn-glass-button");
    if (isActive)
        button.add_css_class("active");
    else
        button.remove_css_class("active");
}

void VornPlainButtonStyle::apply(Gtk::Button& button) {
    button.add_css_class("vorn-plain");
    button.set_has_frame(false);
}

Gtk::Widget* vornMakeSymbolLabel(const std::string& symbolName, const std::string& text) {
    // Managed widgets belong to the container they are added to; the caller has to put the
    // returned box into one.
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(symbolName));
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_single_line_mode(true);
    box->append(*image);
    box->append(*label);
    return box;
}

}  // namespace vorn
