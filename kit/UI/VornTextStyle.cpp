#include "kit/UI/VornTextStyle.hpp"

#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornGlassStyle.hpp"

#include <fmt/format.h>

namespace vorn {

std::string vornTextRules(double size, int weight, VornColor colour) {
    return VornCapsuleLabel::fontRules(size, weight, false) + fmt::format(" color: {};", colour.css());
}

std::string vornRoundedTextRules(double size, int weight, VornColor colour) {
    return vornTextRules(size, weight, colour) +
           fmt::format(" font-family: \"{}\", sans-serif;", vornRoundedFontFamily);
}

Gtk::Label* vornMakeTextLabel(const std::string& text, double size, int weight, VornColor colour) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    VornGlassStyle::applyOwnRules(*label, vornTextRules(size, weight, colour));
    return label;
}

}  // namespace vorn
