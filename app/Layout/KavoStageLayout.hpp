#pragma once

namespace vorn {

// The split stage's arithmetic: the primary pane's width from the offered width and the ratio,
// and the ratio a divider drag asks for.
struct KavoStageLayout {
    static constexpr double minimumStageWidth = 400;
    static constexpr double minimumPaneWidth = 280;
    static constexpr double dividerWidth = 6;
    static constexpr double minimumRatio = 0.28;
    static constexpr double maximumRatio = 0.72;

    static double stageWidth(double offeredWidth);
    static double primaryWidth(double offeredWidth, double splitRatio);
    // `primaryWidthAtStart` and `stageWidthAtStart` are the layout's values when the drag began.
    static double draggedRatio(double primaryWidthAtStart, double stageWidthAtStart, double translationX);
};

}  // namespace vorn
