#include "kit/Design/VornLanguageMenuButton.hpp"

#include <fmt/format.h>
#include <gtkmm/box.h>
#include <gtkmm/image.h>

#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"

namespace vorn {

VornLanguageMenuButton::VornLanguageMenuButton(VornLanguage language, VornLanguagePickerState::OnSelect onSelect)
    : menu_(*this, language, std::move(onSelect)) {
    using T = VornGlassTokens;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    auto* globe = Gtk::make_managed<Gtk::Image>();
    globe->set_from_icon_name(vornSymbolIconName("globe"));
    globe->set_pixel_size(11);
    row->append(*globe);
    // The code always names the host's language, also while the system is followed.
    code_.set_text(language.shortCode());
    VornGlassStyle::applyOwnRules(code_, VornCapsuleLabel::fontRules(11, 600, false));
    row->append(code_);
    set_child(*row);
    set_menu_model(menu_.model());
    VornLanguageMenu::keepListLanguage(*this);
    set_has_frame(false);
    set_hexpand(false);
    set_tooltip_text(VornLanguagePickerState::defaultTitle(language));
    if (auto* inner = get_first_child())
        VornGlassStyle::applyOwnRules(*inner,
                                      fmt::format("color: {}; padding: 4px 8px; min-height: 0; border-radius: 999px; "
                                                  "background-color: {}; border: 1px solid {}; box-shadow: none;",
                                                  T::textPrimary.css(), T::surface2.css(), T::borderSubtle.css()));
    signal_map().connect([this] { menu_.syncFromDefaults(); });
}

}  // namespace vorn
