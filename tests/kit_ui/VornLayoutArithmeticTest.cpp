/*
 * Checks layout arithmetic on plain numbers, without opening a window: wrapping children into
 * rows, titlebar measures, panel positions on a screen, and the split of a height among parts. The
 * expected values are worked out by hand from the inputs, so a changed gap, margin or rounding
 * rule shows up as a wrong number. Screen coordinates grow downwards, and a monitor's frame may
 * start away from zero.
 */
#include <gtest/gtest.h>

#include "kit/Design/VornFloatingPanelPlacement.hpp"
#include "kit/Design/VornFlowLayout.hpp"
#include "kit/Design/VornHeightSharing.hpp"
#include "kit/Design/VornUnifiedTitlebarMetrics.hpp"

using namespace vorn;

TEST(VornFlowLayout, SizingWrapsWherePlacementStillFitsWithinHalfAPixel) {
    const VornFlowLayout layout{8, 6};
    const std::vector<VornSize> three(3, VornSize{40, 20});

    // Three children need 3 * 40 + 2 * 8 = 136, which is 0.4 more than offered. Sizing wraps and
    // reports 20 + 6 + 20 = 46, while placement tolerates the shortfall and keeps the third child
    // in the first row at 96. At 127.8 the shortfall is 8.2 and both wrap.
    EXPECT_EQ(layout.sizeThatFits(135.6, three), (VornSize{135.6, 46}));
    const auto placed = layout.place(0, 0, 135.6, three);
    EXPECT_EQ(placed[2], (VornPoint{96, 0}));

    EXPECT_EQ(layout.sizeThatFits(127.8, three).height, 46);
    EXPECT_EQ(layout.place(0, 0, 127.8, three)[2], (VornPoint{0, 26}));
}

TEST(VornFlowLayout, UnlimitedWidthIsOneRowAndAWideChildKeepsItsOwnRow) {
    const VornFlowLayout layout{8, 6};
    EXPECT_EQ(layout.sizeThatFits(VornFlowLayout::unlimited, {{40, 20}, {30, 25}, {10, 5}}), (VornSize{96, 25}));

    EXPECT_EQ(layout.sizeThatFits(100, {{150, 20}}), (VornSize{100, 20}));
    // The child of 150 overflows its row instead of shrinking, and the next starts a new row at 5
    // + 20 + 6 = 31.
    const auto placed = layout.place(10, 5, 100, {{150, 20}, {20, 10}});
    EXPECT_EQ(placed[0], (VornPoint{10, 5}));
    EXPECT_EQ(placed[1], (VornPoint{10, 31}));
}

TEST(VornUnifiedTitlebarMetrics, CalculateFallsBackAndRoundsUp) {
    EXPECT_EQ(VornUnifiedTitlebarMetrics{}, (VornUnifiedTitlebarMetrics{93, 26, 33, 37, false}));
    EXPECT_EQ(VornUnifiedTitlebarMetrics::calculate(0, 0, 0, false, 16, 14, 14),
              (VornUnifiedTitlebarMetrics{93, 26, 23, 37, false}));
    // Sums are rounded up to whole pixels, 70.5 + 14 to 85 and 14 + 27.2 to 42, but the measured
    // 27.2 itself is passed on unrounded. With the flag set, as in the next case, the measured
    // sizes no longer matter.
    EXPECT_EQ(VornUnifiedTitlebarMetrics::calculate(70.5, 20, 27.2, false, 16, 14, 14),
              (VornUnifiedTitlebarMetrics{85, 20, 27.2, 42, false}));
    EXPECT_EQ(VornUnifiedTitlebarMetrics::calculate(70.5, 20, 27, true, 16, 14, 14),
              (VornUnifiedTitlebarMetrics{16, 26, 0, 16, true}));
}

// The gap below a centred panel is half the spare height plus 40: (875 - 300) / 2 + 40 = 327.5.
// For the panel of 400 in a frame of 300 that gives -10, so the margin of 24 takes over and the
// panel's top ends up above the frame.
TEST(VornFloatingPanelPlacement, CentresFortyAboveTheMiddleButKeepsClearOfTheBottomAndAnchorsBottomEdges) {
    // A 400 x 300 panel in a visible frame of 1440 x 875 that starts 25 below the screen's top.
    EXPECT_EQ(VornFloatingPanelPlacement::centred(Gdk::Rectangle(0, 25, 1440, 875), 400, 300),
              (VornScreenPoint{520, 25 + 875 - 327.5 - 300}));
    // A panel taller than the frame: the 24-pixel bottom margin wins over the lift.
    EXPECT_EQ(VornFloatingPanelPlacement::centred(Gdk::Rectangle(0, 25, 1440, 300), 400, 400),
              (VornScreenPoint{520, 25 + 300 - 24 - 400}));
    // On a second monitor to the right.
    EXPECT_EQ(VornFloatingPanelPlacement::centred(Gdk::Rectangle(1920, 0, 1280, 1000), 200, 100).x, 1920 + 540);

    EXPECT_EQ(VornFloatingPanelPlacement::anchored(Gdk::Rectangle(100, 200, 50, 30), 300),
              (VornScreenPoint{100, 200 + 30 - 300}));
}

TEST(VornFloatingPanelPlacement, NearThePointerHangsUnderATopPanelAndStandsOnABottomOneInsideTheFrame) {
    const int width = 348, height = 450;
    const Gdk::Rectangle screen(0, 0, 1600, 1000);
    // The panel keeps 6 pixels from the pointer: 12 + 6 = 18 below it, 600 - 6 - 450 = 144 above
    // it. Sideways it is centred, 800 - 348 / 2 = 626, then held within 0 and 1600 - 348 = 1252.
    const struct {
        VornScreenPoint pointer;
        VornScreenPoint expected;
    } cases[] = {
        {{800, 12}, {626, 18}},    // top panel: centred under the pointer
        {{1590, 12}, {1252, 18}},  // top-right corner: pushed back inside
        {{5, 990}, {0, 534}},      // bottom-left corner: above the pointer, inside
        {{800, 600}, {626, 144}},  // lower half: above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
        EXPECT_EQ(VornFloatingPanelPlacement::nearPointer(c.pointer, screen, width, height), c.expected);
    }
    // A second monitor to the right, and a frame smaller than the panel.
    EXPECT_EQ(VornFloatingPanelPlacement::nearPointer({1700, 20}, Gdk::Rectangle(1600, 0, 1280, 1024), width, height),
              (VornScreenPoint{1600, 26}));
    // When the panel is larger than the frame no position fits, and the frame's top-left corner
    // wins over its far edges.
    EXPECT_EQ(VornFloatingPanelPlacement::nearPointer({100, 100}, Gdk::Rectangle(0, 0, 300, 400), width, height),
              (VornScreenPoint{0, 0}));
}

TEST(VornHeightSharing, PartsShareByTheirLengthsAboveTheirFloorsAndFillTheHeightInWholePixels) {
    using Parts = std::vector<VornHeightSharing::Part>;
    // A part is its minimum followed by its natural height. Heights are shared in proportion to
    // the natural ones, but a part gets at least its minimum and the floor share, unless it is
    // naturally shorter. In the third case the floor is 0.35 * 300 = 105; 190 of 1390 would earn
    // only about 41, so that part gets 105 and the other the remaining 195. Minimums are never
    // cut, so 40 and 30 stand even in a height of 50.
    const struct {
        const char* what;
        double floorShare;
        int available;
        Parts parts;
        std::vector<int> heights;
    } cases[] = {
        {"all fit: each its natural height", 0.35, 300, {{10, 100}, {10, 150}}, {100, 150}},
        {"the same share of each", 0.25, 300, {{20, 400}, {20, 200}}, {200, 100}},
        {"a short part keeps its floor", 0.35, 300, {{20, 1200}, {20, 190}}, {195, 105}},
        {"a part shorter than its floor is whole", 0.35, 300, {{20, 1200}, {20, 60}}, {240, 60}},
        {"floors that cannot all hold give way", 0.6, 300, {{0, 500}, {0, 500}}, {150, 150}},
        {"a minimum holds above the share", 0, 300, {{250, 400}, {0, 400}}, {250, 50}},
        {"minimums beyond the height", 0.35, 50, {{40, 100}, {30, 100}}, {40, 30}},
        {"pixels left by rounding go to parts", 0, 100, {{0, 100}, {0, 100}, {0, 100}}, {34, 33, 33}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornHeightSharing{c.floorShare}.heights(c.available, c.parts), c.heights) << c.what;
}
