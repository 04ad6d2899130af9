/*
 * Turns a tone into a colour, a style class or a finished capsule label. The accent tone is the
 * exception in all three: its colour comes from the caller at run time, so it has no class here
 * and the colour itself is passed along.
 */
#include "kit/UI/VornToneColors.hpp"

#include "kit/Design/VornCapsuleLabel.hpp"
#include "kit/Design/VornGlassTokens.hpp"

namespace vorn {

VornColor vornToneColor(VornTone tone, VornColor accent) {
    switch (tone) {
        case VornTone::textPrimary:
            return VornGlassTokens::textPrimary;
        case VornTone::textSecondary:
            return VornGlassTokens::textSecondary;
        case VornTone::textMuted:
            return VornGlassTokens::textMuted;
        case VornTone::success:
            return VornGlassTokens::success;
        case VornTone::warning:
            return VornGlassTokens::warning;
        case VornTone::danger:
            return VornGlassTokens::danger;
        case VornTone::accentCyan:
            return VornGlassTokens::accentCyan;
        // Leads to the final return of the caller's own `accent`.
        case VornTone::accent:
            break;
    }
    return accent;
}

// Null is a real answer, meaning that the tone has no class, so callers must test for it before
// use.
const char* vornToneClass(VornTone tone) {
    switch (tone) {
        case VornTone::textPrimary:
            return "vorn-text-primary";
        case VornTone::textSecondary:
            return "vorn-text-secondary";
        case VornTone::textMuted:
            return "vorn-text-muted";
        case VornTone::success:
            return "vorn-success";
        case VornTone::warning:
            return "vorn-warning";
        case VornTone::danger:
            return "vorn-danger";
        case VornTone::accentCyan:
            return "vorn-accent-cyan";
        case VornTone::accent:
            break;
    }
    return nullptr;
}

Gtk::Label* vornMakeToneCapsule(const std::string& text, const char* lookClass, VornTone tone, VornColor accent) {
    // With `success` the capsule takes the class "vorn-success" and the `accent` colour is
    // ignored; with the accent tone the null leads on to the colour overload below.
    if (const char* colourClass = vornToneClass(tone))
        return Gtk::make_managed<VornCapsuleLabel>(text, lookClass, colourClass);
    return Gtk::make_managed<VornCapsuleLabel>(text, lookClass, accent);
}

}  // namespace vorn
