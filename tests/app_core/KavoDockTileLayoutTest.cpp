/*
 * Checks the sizes and positions of the badge pills for given label widths, badge counts and a 128
 * by 128 tile.
 */
#include <gtest/gtest.h>

#include "app/Layout/KavoDockTileLayout.hpp"

using namespace vorn;

TEST(KavoDockTileLayout, PillWidthIsACircleForShortLabelsAndCappedForLongOnes) {
    const auto one = KavoDockTileLayout::forBadgeCount(1);
    const auto many = KavoDockTileLayout::forBadgeCount(3);
    EXPECT_EQ(one.pillHeight, 31);
    EXPECT_EQ(many.pillHeight, 27);
    EXPECT_EQ(one.pillWidth(9.2, 1), 31);   // "•" or a digit: as wide as high
    EXPECT_EQ(one.pillWidth(21.3, 2), 34);  // ceil(21.3 + 12)
    // A label of 70 would need 82, so the cap applies: 52 for one badge and 46 for three.
    EXPECT_EQ(one.pillWidth(70, 3), 52);
    EXPECT_EQ(many.pillWidth(70, 3), 46);
    EXPECT_EQ(one.labelFontSize(3), 14.5);
    EXPECT_EQ(many.labelFontSize(2), 15.5);
    EXPECT_EQ((KavoDockTileLayout{13, 27, 46}).labelFontSize(3), 12);
}

TEST(KavoDockTileLayout, PillsTakeTheCornersInOrder) {
    const auto layout = KavoDockTileLayout::forBadgeCount(4);
    // The margin is 7 on each side: 128 - 30 - 7 = 91 across and 128 - 27 - 7 = 94 down. Both
    // places at x 91 are used before those at x 7.
    EXPECT_EQ(layout.pillFrame(0, 30, 128, 128), (KavoDockTileRect{91, 7, 30, 27}));
    EXPECT_EQ(layout.pillFrame(1, 30, 128, 128), (KavoDockTileRect{91, 94, 30, 27}));
    EXPECT_EQ(layout.pillFrame(2, 30, 128, 128), (KavoDockTileRect{7, 7, 30, 27}));
    EXPECT_EQ(layout.pillFrame(3, 30, 128, 128), (KavoDockTileRect{7, 94, 30, 27}));
    EXPECT_EQ(KavoDockTileLayout::sealFrame(128, 128), (KavoDockTileRect{93, 93, 28, 28}));
    // The bullet is three bytes in UTF-8 but one character, so it still gets the round pill.
    EXPECT_EQ(kavoLabelCharacterCount("\xE2\x80\xA2"), 1);
    EXPECT_EQ(kavoLabelCharacterCount("99+"), 3);
}
