#include "kit/Design/VornCapsuleLabel.hpp"

#include <fmt/format.h>

#include "kit/Design/VornGlassStyle.hpp"

namespace vorn {

std::string VornCapsuleLabel::fontRules(double size, int weight, bool monospaced) {
    return fmt::format("font-size: {}px; font-weight: {};{}", size, weight,
                       monospaced ? " font-family: monospace;" : "");
}

VornCapsuleLabel::VornCapsuleLabel(const std::string& text, const Look& look) : Gtk::Label(text) {
    set_single_line_mode(true);
    set_valign(Gtk::Align::CENTER);
    set_halign(Gtk::Align::START);
    VornGlassStyle::applyOwnRules(*this, fmt::format("color: {}; background-color: {}; border-radius: 999px; "
                                                     "padding: {}px {}px; {}",
                                                     look.text.css(), look.fill.css(), look.paddingY, look.paddingX,
                                                     fontRules(look.fontSize, look.weight, look.monospaced)));
}

}  // namespace vorn
