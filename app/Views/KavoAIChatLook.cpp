/*
 * Makes small managed widgets for the assistant panel; they come without a parent, and the
 * container they are added to takes ownership.
 */
#include "app/Views/KavoAIChatLook.hpp"

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornProductPalette.hpp"

namespace vorn {

VornColor KavoAIChatLook::accent() { return accentColor(VornProductPalette::deepCyan); }

Gtk::Box* KavoAIChatLook::row(int spacing) {
    return Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, spacing);
}

Gtk::Box* KavoAIChatLook::column(int spacing) {
    return Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, spacing);
}

Gtk::Widget* KavoAIChatLook::spacer() {
    auto* space = Gtk::make_managed<Gtk::Box>();
    // Taking the spare width pushes whatever follows in the row to its far end.
    space->set_hexpand(true);
    return space;
}

Gtk::Button* KavoAIChatLook::plainButton(Gtk::Widget& content, std::function<void()> action) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_child(content);
    VornPlainButtonStyle::apply(*button);
    // The button now holds the action, so whatever it captures has to stay valid while the button
    // can be clicked.
    button->signal_clicked().connect(std::move(action));
    return button;
}

}  // namespace vorn
