/*
 * Writes a widget's text look as one set of computed style properties; text gives the same size
 * and weight as font and adds the colour, while font names no colour at all.
 */
#include "kit/Design/VornTextLook.hpp"

#include <string>

#include "kit/Design/VornComputedStyle.hpp"

namespace vorn {

void VornTextLook::font(Gtk::Widget& widget, double size, int weight) {
    VornComputedStyle::set(widget,
                           {{"font-size", VornComputedStyle::pixels(size)}, {"font-weight", std::to_string(weight)}});
}

void VornTextLook::text(Gtk::Widget& widget, double size, int weight, VornColor colour) {
    VornComputedStyle::set(widget, {{"font-size", VornComputedStyle::pixels(size)},
                                    {"font-weight", std::to_string(weight)},
                                    {"color", colour.css()}});
}

}  // namespace vorn
