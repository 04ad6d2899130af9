/*
 * Builds the shell that concrete sheets share: the constructor sets up the window, its ground and
 * the ways to leave it, and a subclass then hands its widgets to `setContent`. Escape and a close
 * request both end in the subclass's `dismiss`; neither closes the window here.
 */
#include "app/Views/KavoSheetWindow.hpp"

#include <gtkmm/shortcutcontroller.h>

#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Design/VornWheelFollowsFocus.hpp"

namespace vorn {

KavoSheetWindow::KavoSheetWindow(Gtk::Window& parent, int width, int height) {
    set_transient_for(parent);
    set_modal(true);
    set_decorated(false);
    set_resizable(false);
    set_default_size(width, height);
    add_css_class("vorn-window");
    ground_.set_size_request(width, height);
    ground_.set_child(*Gtk::make_managed<VornGroundBackground>(VornProductPalette::deepCyan));
    set_child(ground_);

    auto shortcuts = Gtk::ShortcutController::create();
    shortcuts->add_shortcut(
        Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape),
                              Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                  dismiss();
                                  return true;
                              })));
    add_controller(shortcuts);
    // Sheets scroll, and a wheel turned to move down one must not change the values passing by.
    VornWheelFollowsFocus::install(*this);
    // Returning true marks the request as handled, so GTK does not go on to close the window
    // itself. The `false` argument connects this ahead of the default handler.
    signal_close_request().connect(
        [this] {
            dismiss();
            return true;
        },
        false);
}

void KavoSheetWindow::setContent(Gtk::Widget& content) {
    ground_.add_overlay(content);
    // An overlay takes its size from its main child unless told otherwise. Measuring the content
    // too lets the sheet grow when the content needs more than the requested size.
    ground_.set_measure_overlay(content, true);
    ground_.set_clip_overlay(content, true);
}

Gtk::Button* KavoSheetWindow::closeButton(const std::string& tooltip, std::function<void()> onClose) {
    auto* close = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*close);
    close->set_child(*KavoViewKit::symbol("xmark.circle.fill", 18, "vorn-text-secondary"));
    close->set_valign(Gtk::Align::CENTER);
    VornTooltip::set(*close, tooltip);
    close->signal_clicked().connect(std::move(onClose));
    return close;
}

}  // namespace vorn
