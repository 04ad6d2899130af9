/*
 * Removes the entry's frame and adds the shared and the caller's classes.
 */
#include "kit/Design/VornGlassInputField.hpp"

namespace vorn {

void vornGlassInputField(Gtk::Entry& field, const char* styleClass) {
    field.set_has_frame(false);
    field.add_css_class("vorn-glass-input");
    field.add_css_class(styleClass);
}

}  // namespace vorn
