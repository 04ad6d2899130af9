#include "kit/Design/VornGlassInputField.hpp"

#include <fmt/format.h>

#include "kit/Design/VornGlassStyle.hpp"

namespace vorn {

void vornGlassInputField(Gtk::Entry& field, double cornerRadius, double horizontalPadding, double verticalPadding) {
    field.set_has_frame(false);
    field.add_css_class("vorn-glass-input");
    VornGlassStyle::applyOwnRules(field, fmt::format("border-radius: {}px; padding: {}px {}px; min-height: 0;",
                                                     cornerRadius, verticalPadding, horizontalPadding));
}

}  // namespace vorn
