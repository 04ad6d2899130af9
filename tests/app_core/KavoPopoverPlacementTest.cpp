#include <gtest/gtest.h>

#include "app/Layout/KavoPopoverPlacement.hpp"

using namespace vorn;
using P = KavoPopoverPlacement;

TEST(KavoPopoverPlacement, ThePopoverHangsUnderATopTrayAndStandsOnABottomOneInsideTheScreen) {
    const KavoWindowSize size{348, 450};
    const KavoScreenRect screen{0, 0, 1600, 1000};
    const struct {
        KavoScreenPoint pointer;
        KavoScreenPoint expected;
    } cases[] = {
        {{800, 12}, {626, 18}},    // top panel: centred under the pointer
        {{1590, 12}, {1252, 18}},  // top-right corner: pushed back inside
        {{5, 990}, {0, 534}},      // bottom-left corner: above the pointer, inside
        {{800, 600}, {626, 144}},  // lower half: above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
        EXPECT_EQ(P::nearPointer(c.pointer, size, screen), c.expected);
    }
    // A second monitor to the right, and a screen smaller than the popover.
    EXPECT_EQ(P::nearPointer({1700, 20}, size, {1600, 0, 1280, 1024}), (KavoScreenPoint{1600, 26}));
    EXPECT_EQ(P::nearPointer({100, 100}, size, {0, 0, 300, 400}), (KavoScreenPoint{0, 0}));
    EXPECT_EQ(P::centred(size, screen), (KavoScreenPoint{626, 275}));
}
