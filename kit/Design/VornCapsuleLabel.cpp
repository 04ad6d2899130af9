/*
 * One constructor sets the layout and the style classes; the tinted one delegates to it, then adds
 * its colour as a computed style.
 */
#include "kit/Design/VornCapsuleLabel.hpp"

#include "kit/Design/VornComputedStyle.hpp"

namespace vorn {

VornCapsuleLabel::VornCapsuleLabel(const std::string& text, const char* lookClass, const char* colourClass)
    : Gtk::Label(text) {
    set_single_line_mode(true);
    set_valign(Gtk::Align::CENTER);
    set_halign(Gtk::Align::START);
    add_css_class("vorn-capsule-label");
    add_css_class(lookClass);
    // Null when the tinted constructor delegates here.
    if (colourClass) add_css_class(colourClass);
}

VornCapsuleLabel::VornCapsuleLabel(const std::string& text, const char* lookClass, const VornColor& tint)
    : VornCapsuleLabel(text, lookClass) {
    VornComputedStyle::set(*this, {{"color", tint.css()}});
}

}  // namespace vorn
