#pragma once

#include <vector>

namespace vorn {

// How parts stacked in a column share a height too small for all of them at their natural heights: each
// gets the same share of its natural height, so a long part shows more of itself than a short one, but
// no less than its floor (its natural height up to `floorShare` of the column, and at least its minimum).
// While they all fit, each is as tall as it would be alone.
struct VornHeightSharing {
    struct Part {
        int minimum = 0;
        int natural = 0;
    };

    double floorShare = 0;

    // The parts' heights, in whole pixels, which fill `available` unless the parts' minimums exceed it
    // (then each gets its minimum) or their natural heights fall short of it.
    std::vector<int> heights(int available, const std::vector<Part>& parts) const;
};

}  // namespace vorn
