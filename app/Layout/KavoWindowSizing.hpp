#pragma once

#include <optional>

namespace vorn {

struct KavoWindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const KavoWindowSize&, const KavoWindowSize&) = default;
};

// The main window's size rules.
struct KavoWindowSizing {
    static constexpr KavoWindowSize minimumSize{960, 640};
    static constexpr KavoWindowSize noScreenSize{1360, 860};

    // 90 % of the screen's width within 1080...1360, 88 % of its height within 700...860.
    static KavoWindowSize preferredInitialWindowSize(std::optional<KavoWindowSize> visibleScreen);
    // A remembered size at or near the minimum is treated as stale and replaced.
    static bool isStaleSavedSize(KavoWindowSize saved);
};

}  // namespace vorn
