#include "kit/UI/VornToneColors.hpp"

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
        case VornTone::accent:
            break;
    }
    return accent;
}

}  // namespace vorn
