/*
 * Turns store state into the small pieces that credits views are assembled from. It keeps no state
 * of its own: each call reads what it is given and returns a value or a newly made managed widget,
 * which the caller has to put into a container. balance() decides whether there are figures to
 * show, amountsRow() lays them out, and errorRow() builds its panel on symbolLine().
 */
#include "kit/UI/VornCreditsLook.hpp"

#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/UI/VornTextStyle.hpp"

#include <gtkmm/image.h>

namespace vorn {

// The critical case leaves the switch for the final return, so a value outside the listed cases
// would also come out in the danger colour.
VornColor VornCreditsLook::statusColour(VornCreditsHealthStatus status) {
    switch (status) {
        case VornCreditsHealthStatus::disconnected:
            return VornGlassTokens::textMuted;
        case VornCreditsHealthStatus::healthy:
            return VornGlassTokens::success;
        case VornCreditsHealthStatus::warning:
            return VornGlassTokens::warning;
        case VornCreditsHealthStatus::critical:
            break;
    }
    return VornGlassTokens::danger;
}

// Both conditions matter: a profile still held after sign-out gives no balance, and neither does a
// sign-in whose profile has not arrived.
std::optional<VornCreditsBalance> VornCreditsLook::balance(const VornCreditsAccountStore& store) {
    const auto& state = store.state().get();
    if (!state.isSignedIn || !state.profile) return std::nullopt;
    const VornCreditAccountProfile& profile = *state.profile;
    return VornCreditsBalance{profile.availableMicros, profile.heldMicros, profile.creditUnitMicros, profile.email};
}

Gtk::Widget* VornCreditsLook::amountsRow(const VornCreditsBalance& balance, VornLanguage language,
                                         const char* styleClass) {
    auto* amounts = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    amounts->add_css_class(styleClass);
    auto* credits = vornMakeTextLabel("", "vorn-credits-amount");
    vornSetRoundedText(*credits, VornCreditsBalanceTexts::credits(balance, language));
    // Tabular figures share one width, so the amounts do not jitter sideways as digits change.
    credits->add_css_class("vorn-tabular-figures");
    credits->set_valign(Gtk::Align::BASELINE);
    auto* dollars = vornMakeTextLabel(VornCreditsBalanceTexts::dollars(balance, language), "vorn-credits-dollars");
    dollars->add_css_class("vorn-tabular-figures");
    dollars->set_valign(Gtk::Align::BASELINE);
    amounts->append(*credits);
    amounts->append(*dollars);
    return amounts;
}

// Returns null in two cases, when the store has no error and when the error's text in this
// language is empty, so callers must test the result before appending it.
Gtk::Widget* VornCreditsLook::errorRow(const VornCreditsAccountStore& store, VornLanguage language,
                                       const char* styleClass) {
    const auto& error = store.state().get().lastError;
    if (!error) return nullptr;
    const auto text = error->localizedDescription(language);
    if (text.empty()) return nullptr;
    Gtk::Box* row = symbolLine("exclamationmark.triangle.fill", "vorn-warning", text);
    row->set_hexpand(true);
    row->add_css_class("vorn-credits-error");
    row->add_css_class(styleClass);
    return row;
}

Gtk::Box* VornCreditsLook::symbolLine(const std::string& symbol, const char* colourClass, const std::string& text) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(vornSymbolIconName(symbol));
    icon->set_pixel_size(11);
    // Aligned to the top with a one-pixel nudge, the icon stays beside the first line when the
    // message wraps to several.
    icon->set_valign(Gtk::Align::START);
    icon->set_margin_top(1);
    icon->add_css_class(colourClass);
    auto* message = vornMakeTextLabel(text, "vorn-symbol-line-text");
    vornWrapAtWords(*message);
    message->set_hexpand(true);
    row->append(*icon);
    row->append(*message);
    return row;
}

}  // namespace vorn
