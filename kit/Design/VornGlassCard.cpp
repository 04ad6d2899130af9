#include "kit/Design/VornGlassCard.hpp"

#include <fmt/format.h>

#include "kit/Design/VornGlassStyle.hpp"

namespace vorn {

VornGlassCard::VornGlassCard(double padding, double cornerRadius, Gtk::Orientation orientation, int spacing)
    : Gtk::Box(orientation, spacing) {
    add_css_class("vorn-glass-card");
    VornGlassStyle::applyOwnRules(*this, fmt::format("padding: {}px; border-radius: {}px;", padding, cornerRadius));
}

}  // namespace vorn
