#include "kit/UI/VornTextStyle.hpp"

namespace vorn {

Gtk::Label* vornMakeTextLabel(const std::string& text, const char* styleClass) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    label->add_css_class(styleClass);
    return label;
}

}  // namespace vorn
