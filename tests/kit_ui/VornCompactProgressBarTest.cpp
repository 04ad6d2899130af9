/*
 * Pins the fill width worked out from a ratio and a bar's width, with no widget built: ratios stop
 * at 0 and 1, and NaN counts as empty.
 */
#include "kit/UI/VornCompactProgressBar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

TEST(VornCompactProgressBarTest, TheFillIsClampedAndAtLeastFourPointsOnceAnythingIsFilled) {
    struct Case {
        double ratio;
        double width;
    };
    // On a bar of 200, 0.001 would fill 0.2 and is raised to 4.
    for (const Case& c : {Case{0, 0}, Case{-0.5, 0}, Case{std::nan(""), 0}, Case{0.001, 4}, Case{0.5, 100},
                          Case{1, 200}, Case{3, 200}, Case{std::numeric_limits<double>::infinity(), 200}}) {
        EXPECT_DOUBLE_EQ(VornCompactProgressBar::fillWidth(c.ratio, 200), c.width) << c.ratio;
    }
    EXPECT_DOUBLE_EQ(VornCompactProgressBar::fillWidth(0.5, 2), 4) << "the minimum holds on a tiny bar too";
}

}  // namespace
}  // namespace vorn
