/*
 * Turns a screen size into a first window size and judges saved sizes, keeping no state between
 * calls.
 */
#include "app/Layout/KavoWindowSizing.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {

KavoWindowSize KavoWindowSizing::preferredInitialWindowSize(std::optional<KavoWindowSize> screen) {
    if (!screen) return noScreenSize;
    const int width = static_cast<int>(std::floor(0.9 * screen->width));
    const int height = static_cast<int>(std::floor(0.88 * screen->height));
    // A 1920 by 1080 screen gives 1728 by 950, clamped to 1360 by 860.
    return {std::clamp(width, 1080, 1360), std::clamp(height, 700, 860)};
}

// Both sides must be small: 960 by 700 is not stale.
bool KavoWindowSizing::isStaleSavedSize(KavoWindowSize saved) { return saved.width <= 965 && saved.height <= 645; }

}  // namespace vorn
