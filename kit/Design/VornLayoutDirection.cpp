#include "kit/Design/VornLayoutDirection.hpp"

namespace vorn {
namespace {

void applyTree(Gtk::Widget& widget, Gtk::TextDirection direction) {
    widget.set_direction(direction);
    for (auto* child = widget.get_first_child(); child; child = child->get_next_sibling()) applyTree(*child, direction);
}

}  // namespace

Gtk::TextDirection VornLayoutDirection::of(VornLanguage language) {
    return language.isRTL() ? Gtk::TextDirection::RTL : Gtk::TextDirection::LTR;
}

void VornLayoutDirection::apply(Gtk::Widget& root, VornLanguage language) {
    Gtk::Widget::set_default_direction(of(language));
    applyTree(root, of(language));
}

}  // namespace vorn
