#pragma once

namespace vorn {

enum class VornUnifiedTitlebarMode { unifiedHeader, fullHeightSidebar };

// Where the window buttons sit, so header content keeps clear of them. Lengths in pixels,
// vertical positions measured down from the window's top edge.
struct VornUnifiedTitlebarMetrics {
    double leadingClearance = 93;
    double trafficLightCenterY = 26;
    double trafficLightBottomY = 33;
    double sidebarTopClearance = 37;
    bool isFullScreen = false;

    static constexpr double standardHeight = 52;
    static constexpr double fallbackLeadingClearance = 93;
    static constexpr double fullscreenLeadingMargin = 16;
    static constexpr double trafficLightGap = 14;
    static constexpr double sidebarTrafficLightVerticalGap = 14;

    // From raw measurements of the buttons; zero or negative values fall back to the defaults.
    static VornUnifiedTitlebarMetrics calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                double trafficLightBottomY, bool isFullScreen, double fullscreenLeading,
                                                double gap, double sidebarVerticalGap);

    friend bool operator==(const VornUnifiedTitlebarMetrics&, const VornUnifiedTitlebarMetrics&) = default;
};

}  // namespace vorn
