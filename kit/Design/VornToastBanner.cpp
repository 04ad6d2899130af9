/*
 * Lays out a toast's symbol and message in one row when it is constructed; isError picks the icon
 * and its colour class together, and both children are managed, so the box owns them once
 * appended.
 */
#include "kit/Design/VornToastBanner.hpp"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "kit/Design/VornSymbolIcons.hpp"

namespace vorn {

VornToastBanner::VornToastBanner(const std::string& message, bool isError) : Gtk::Box(Gtk::Orientation::HORIZONTAL, 8) {
    add_css_class("vorn-toast");
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(isError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"));
    image->add_css_class(isError ? "vorn-warning" : "vorn-success");
    image->set_valign(Gtk::Align::CENTER);
    auto* label = Gtk::make_managed<Gtk::Label>(message);
    label->set_valign(Gtk::Align::CENTER);
    append(*image);
    append(*label);
}

}  // namespace vorn
