#include "kit/Design/VornCapsuleLabel.hpp"

#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornTextLook.hpp"

namespace vorn {

VornCapsuleLabel::VornCapsuleLabel(const std::string& text, const Look& look) : Gtk::Label(text) {
    set_single_line_mode(true);
    set_valign(Gtk::Align::CENTER);
    set_halign(Gtk::Align::START);
    add_css_class("vorn-capsule-label");
    if (look.monospaced) add_css_class("vorn-monospace");
    VornTextLook::text(*this, look.fontSize, look.weight, look.text);
    VornComputedStyle::set(*this, {{"background-color", look.fill.css()},
                                   {"padding", VornComputedStyle::pixels(look.paddingY) + " " +
                                                   VornComputedStyle::pixels(look.paddingX)}});
}

}  // namespace vorn
