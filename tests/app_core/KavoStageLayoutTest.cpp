/*
 * Checks the split of a stage into two panes, both for a given ratio and while the divider is
 * dragged.
 */
#include <gtest/gtest.h>

#include "app/Layout/KavoStageLayout.hpp"

using namespace vorn;

TEST(KavoStageLayout, PrimaryPaneKeepsBothPanesAtLeast280Wide) {
    // At 1000 wide a ratio of 0.72 gives 714, which leaves 286 for the rest. At 565 that limit
    // would be 279, so the minimum of 280 wins.
    const struct {
        double offered, ratio, expected;
    } cases[] = {
        {1000, 0.5, 500}, {1000, 0.72, 714}, {1000, 0.1, 280}, {300, 0.5, 280}, {565, 0.5, 280}, {2000, 0.9, 1714},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KavoStageLayout::primaryWidth(c.offered, c.ratio), c.expected) << c.offered << " " << c.ratio;
    EXPECT_EQ(KavoStageLayout::stageWidth(300), 400);
}

TEST(KavoStageLayout, DraggingStopsAtTheRatioBounds) {
    EXPECT_DOUBLE_EQ(KavoStageLayout::draggedRatio(500, 1000, 100), 0.6);
    // 500 - 900 is negative, so the lower bound applies.
    EXPECT_DOUBLE_EQ(KavoStageLayout::draggedRatio(500, 1000, -900), 0.28);
    EXPECT_DOUBLE_EQ(KavoStageLayout::draggedRatio(500, 1000, 900), 0.72);
}
