/*
 * Puts a globe and a short language code into a menu button and gives it the model of its language
 * menu. The menu's action group is installed on this same button, where the entries find it when
 * one is activated.
 */
#include "kit/Design/VornLanguageMenuButton.hpp"

#include <gtkmm/box.h>
#include <gtkmm/image.h>

#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"

namespace vorn {

VornLanguageMenuButton::VornLanguageMenuButton(VornLanguage language, VornLanguagePickerState::OnSelect onSelect)
    : menu_(*this, language, std::move(onSelect)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    auto* globe = Gtk::make_managed<Gtk::Image>();
    globe->set_from_icon_name(vornSymbolIconName("globe"));
    globe->set_pixel_size(11);
    row->append(*globe);
    // The code always names the host's language, also while the system is followed.
    code_.set_text(language.shortCode());
    code_.add_css_class("vorn-language-code");
    row->append(code_);
    set_child(*row);
    set_menu_model(menu_.model());
    VornLanguageMenu::keepListLanguage(*this);
    set_has_frame(false);
    set_hexpand(false);
    VornTooltip::set(*this, VornLanguagePickerState::defaultTitle(language));
    add_css_class("vorn-language-menu-button");
    // The stored preference may change while the button is off screen, so each mapping reads it
    // again.
    signal_map().connect([this] { menu_.syncFromDefaults(); });
}

}  // namespace vorn
