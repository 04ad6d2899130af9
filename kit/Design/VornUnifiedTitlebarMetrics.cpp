/*
 * Turns measured window-button positions into the clearances that header and sidebar content keep.
 */
#include "kit/Design/VornUnifiedTitlebarMetrics.hpp"

#include <cmath>

namespace vorn {

VornUnifiedTitlebarMetrics VornUnifiedTitlebarMetrics::calculate(double trafficLightMaxX, double centerY,
                                                                 double bottomY, bool fullScreen,
                                                                 double fullscreenLeading, double gap,
                                                                 double sidebarVerticalGap) {
    // Full screen ignores the measurements: the one margin serves as both the leading and the
    // sidebar's top clearance.
    if (fullScreen) return {fullscreenLeading, 26, 0, fullscreenLeading, true};
    VornUnifiedTitlebarMetrics m;
    // Rounded up so the gap is never cut short: 70.2 plus a gap of 14 is 84.2, giving 85.
    m.leadingClearance = trafficLightMaxX > 0 ? std::ceil(trafficLightMaxX + gap) : fallbackLeadingClearance;
    m.trafficLightCenterY = centerY > 0 ? centerY : 26;
    m.trafficLightBottomY = bottomY > 0 ? bottomY : 23;
    m.sidebarTopClearance = std::ceil(m.trafficLightBottomY + sidebarVerticalGap);
    m.isFullScreen = false;
    return m;
}

}  // namespace vorn
