/*
 * Reuses one window for every opening: show puts in new content, places the window and presents
 * it, while close hides it and lets the content go from an idle callback. Loss of focus, Escape
 * and a close request all end in close, which may also be called on a hidden window.
 */
#include "app/App/KavoTrayPopoverWindow.hpp"

#include <cmath>

#include <gdk/x11/gdkx.h>
#include <glibmm/main.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include "kit/Design/VornFloatingPanelPlacement.hpp"

namespace vorn {

KavoTrayPopoverWindow::KavoTrayPopoverWindow(KavoWindowSize size)
    : size_(size), window_(std::make_unique<Gtk::Window>()) {
    auto& window = *window_;
    window.set_title("VornKavo");
    window.set_decorated(false);
    window.set_resizable(false);
    window.set_default_size(size.width, size.height);
    window.add_css_class("vorn-tray-popover");
    // A window just shown can be inactive until it is given the focus, so only a loss that follows
    // a gain closes it. Both show and close reset the flag for the next opening.
    window.property_is_active().signal_changed().connect([this] {
        if (window_->is_active())
            hasHadFocus_ = true;
        else if (hasHadFocus_)
            close();
    });
    window.signal_close_request().connect(
        [this] {
            // Returning true ahead of the default handler keeps GTK from destroying the window,
            // which is needed for the next show.
            close();
            return true;
        },
        false);
    auto escape = Gtk::ShortcutController::create();
    // With global scope Escape works wherever in the window the focus is.
    escape->set_scope(Gtk::ShortcutScope::GLOBAL);
    escape->add_shortcut(
        Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape, Gdk::ModifierType()),
                              Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                  close();
                                  return true;
                              })));
    window.add_controller(escape);
}

KavoTrayPopoverWindow::~KavoTrayPopoverWindow() = default;

void KavoTrayPopoverWindow::show(Gtk::Widget& content, std::optional<VornScreenPoint> pointer) {
    auto& window = *window_;
    window.set_child(content);
    hasHadFocus_ = false;
    // Realizing creates the surface before the window is mapped, so the X11 hints are in place
    // when it first appears.
    gtk_widget_realize(GTK_WIDGET(window.gobj()));
    if (auto surface = window.get_surface(); surface && GDK_IS_X11_SURFACE(surface->gobj())) {
        gdk_x11_surface_set_skip_taskbar_hint(surface->gobj(), TRUE);
        gdk_x11_surface_set_skip_pager_hint(surface->gobj(), TRUE);
    }
    placeNear(pointer);
    window.present();
    // Window managers place a newly mapped window themselves; a move once it is up wins.
    placeNear(pointer);
}

void KavoTrayPopoverWindow::placeNear(std::optional<VornScreenPoint> pointer) {
    auto display = window_->get_display();
    // Some hosts report no position (0, 0): the pointer is where the click was.
    if (!pointer || (pointer->x == 0 && pointer->y == 0)) pointer = VornScreenPlacement::pointer(display);
    // Without a pointer or a visible frame the window stays where the windowing system puts it.
    if (!pointer) return;
    const auto frame = VornScreenPlacement::visibleFrameAt(display, pointer);
    if (!frame) return;
    const auto origin = VornFloatingPanelPlacement::nearPointer(*pointer, *frame, size_.width, size_.height);
    VornScreenPlacement::move(*window_, static_cast<int>(std::lround(origin.x)),
                              static_cast<int>(std::lround(origin.y)));
}

void KavoTrayPopoverWindow::close() {
    const bool wasShown = window_->get_visible();
    window_->set_visible(false);
    hasHadFocus_ = false;
    if (!wasShown) return;
    // Replaces a removal still waiting from an earlier close, so at most one is queued.
    forgetContent_.disconnect();
    forgetContent_ = Glib::signal_idle().connect([this] {
        // The window may have been shown again before this turn, and its new content must then
        // stay.
        if (!window_->get_visible()) window_->unset_child();
        return false;
    });
}

bool KavoTrayPopoverWindow::isShown() const { return window_->get_visible(); }

}  // namespace vorn
