/*
 * Turns a language into a text direction and writes it on a widget tree, each parent before its
 * children.
 */
#include "kit/Design/VornLayoutDirection.hpp"

namespace vorn {

Gtk::TextDirection VornLayoutDirection::of(VornLanguage language) {
    return language.isRTL() ? Gtk::TextDirection::RTL : Gtk::TextDirection::LTR;
}

void VornLayoutDirection::applyTree(Gtk::Widget& root, Gtk::TextDirection direction) {
    root.set_direction(direction);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling()) applyTree(*child, direction);
}

void VornLayoutDirection::apply(Gtk::Widget& root, VornLanguage language) {
    // This is process-wide: it also reaches widgets outside `root` with no direction of their own.
    Gtk::Widget::set_default_direction(of(language));
    applyTree(root, of(language));
}

}  // namespace vorn
