/*
 * Sets up an undecorated window of fixed size and routes Escape through the virtual
 * cancelOperation, so that a derived panel can act before onEscapePressed runs.
 */
#include "kit/Design/VornFloatingPanelWindow.hpp"

#include <gtkmm/shortcutcontroller.h>

namespace vorn {

VornFloatingPanelWindow::VornFloatingPanelWindow() {
    set_decorated(false);
    set_resizable(false);
    add_css_class("vorn-floating-panel");
    // Matches Escape without modifiers; returning true marks the key as handled, even when no
    // callback is set.
    auto escape = Gtk::ShortcutController::create();
    escape->add_shortcut(
        Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape, Gdk::ModifierType()),
                              Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                  cancelOperation();
                                  return true;
                              })));
    add_controller(escape);
}

void VornFloatingPanelWindow::cancelOperation() {
    if (onEscapePressed) onEscapePressed();
}

}  // namespace vorn
