/*
 * Checks the first window size derived from the screen, and which saved sizes are too close to the
 * minimum to be restored.
 */
#include <gtest/gtest.h>

#include "app/Layout/KavoWindowSizing.hpp"

using namespace vorn;

TEST(KavoWindowSizing, PreferredSizeFollowsTheScreenWithinBounds) {
    const struct {
        std::optional<KavoWindowSize> screen;
        KavoWindowSize expected;
    } cases[] = {
        {KavoWindowSize{1440, 875}, {1296, 770}},
        {KavoWindowSize{2560, 1415}, {1360, 860}},
        {KavoWindowSize{1024, 700}, {1080, 700}},
        {std::nullopt, {1360, 860}},
    };
    for (const auto& c : cases) EXPECT_EQ(KavoWindowSizing::preferredInitialWindowSize(c.screen), c.expected);
}

TEST(KavoWindowSizing, SavedSizesNearTheMinimumAreStale) {
    EXPECT_TRUE(KavoWindowSizing::isStaleSavedSize({960, 640}));
    EXPECT_TRUE(KavoWindowSizing::isStaleSavedSize({965, 645}));
    // One side more than 5 above 960 by 640 is enough to keep the size.
    EXPECT_FALSE(KavoWindowSizing::isStaleSavedSize({966, 640}));
    EXPECT_FALSE(KavoWindowSizing::isStaleSavedSize({960, 646}));
}
