#include "kit/Design/VornGlassInputField.hpp"

#include "kit/Design/VornComputedStyle.hpp"

namespace vorn {

void vornGlassInputField(Gtk::Entry& field, double cornerRadius, double horizontalPadding, double verticalPadding) {
    field.set_has_frame(false);
    field.add_css_class("vorn-glass-input");
    VornComputedStyle::set(field, {{"border-radius", VornComputedStyle::pixels(cornerRadius)},
                                   {"padding", VornComputedStyle::pixels(verticalPadding) + " " +
                                                   VornComputedStyle::pixels(horizontalPadding)}});
}

}  // namespace vorn
