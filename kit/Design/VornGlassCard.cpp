#include "kit/Design/VornGlassCard.hpp"

#include "kit/Design/VornComputedStyle.hpp"

namespace vorn {

VornGlassCard::VornGlassCard(double padding, double cornerRadius, Gtk::Orientation orientation, int spacing)
    : Gtk::Box(orientation, spacing) {
    add_css_class("vorn-glass-card");
    VornComputedStyle::set(*this, {{"padding", VornComputedStyle::pixels(padding)},
                                   {"border-radius", VornComputedStyle::pixels(cornerRadius)}});
}

}  // namespace vorn
