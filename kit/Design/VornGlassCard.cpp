/*
 * Adds the shared card class and the caller's class to a plain box.
 */
#include "kit/Design/VornGlassCard.hpp"

namespace vorn {

VornGlassCard::VornGlassCard(const char* styleClass, Gtk::Orientation orientation, int spacing)
    : Gtk::Box(orientation, spacing) {
    add_css_class("vorn-glass-card");
    add_css_class(styleClass);
}

}  // namespace vorn
