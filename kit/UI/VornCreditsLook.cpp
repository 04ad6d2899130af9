#include "kit/UI/VornCreditsLook.hpp"

#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/UI/VornTextStyle.hpp"

#include <fmt/format.h>
#include <gtkmm/image.h>

namespace vorn {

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

std::optional<VornCreditsBalance> VornCreditsLook::balance(const VornCreditsAccountStore& store) {
    const auto& state = store.state();
    if (!state.isSignedIn || !state.profile) return std::nullopt;
    const VornCreditAccountProfile& profile = *state.profile;
    return VornCreditsBalance{profile.availableMicros, profile.heldMicros, profile.creditUnitMicros, profile.email};
}

Gtk::Widget* VornCreditsLook::errorRow(const VornCreditsAccountStore& store, double fontSize, int padding) {
    const auto& error = store.state().lastError;
    if (!error || error->empty()) return nullptr;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    row->set_hexpand(true);
    VornGlassStyle::applyOwnRules(*row, fmt::format("padding: {}px; border-radius: 8px; background-color: {};", padding,
                                                    VornGlassTokens::danger.withOpacity(0.16).css()));
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(vornSymbolIconName("exclamationmark.triangle.fill"));
    icon->set_pixel_size(11);
    icon->set_valign(Gtk::Align::START);
    icon->set_margin_top(1);
    VornGlassStyle::applyOwnRules(*icon, fmt::format("color: {};", VornGlassTokens::warning.css()));
    auto* message = vornMakeTextLabel(*error, fontSize, 400, VornGlassTokens::textPrimary);
    message->set_wrap(true);
    message->set_hexpand(true);
    row->append(*icon);
    row->append(*message);
    return row;
}

}  // namespace vorn
