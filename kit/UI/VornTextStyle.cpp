#include "kit/UI/VornTextStyle.hpp"

#include "kit/Design/VornTextLook.hpp"

namespace vorn {

Gtk::Label* vornMakeTextLabel(const std::string& text, double size, int weight, VornColor colour) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    VornTextLook::text(*label, size, weight, colour);
    return label;
}

}  // namespace vorn
