/*
 * Splits a stage between two panes and a divider, and turns a drag back into a ratio within fixed
 * limits.
 */
#include "app/Layout/KavoStageLayout.hpp"

#include <algorithm>

namespace vorn {

double KavoStageLayout::stageWidth(double offeredWidth) { return std::max(offeredWidth, minimumStageWidth); }

// If the limits of the two panes conflict, the outer max lets the primary pane's minimum win.
double KavoStageLayout::primaryWidth(double offeredWidth, double splitRatio) {
    const double w = stageWidth(offeredWidth);
    return std::max(std::min(w * splitRatio, w - minimumPaneWidth - dividerWidth), minimumPaneWidth);
}

double KavoStageLayout::draggedRatio(double primaryWidthAtStart, double stageWidthAtStart, double translationX) {
    return std::min(std::max((primaryWidthAtStart + translationX) / stageWidthAtStart, minimumRatio), maximumRatio);
}

}  // namespace vorn
