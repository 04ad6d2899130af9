#pragma once

#include <limits>
#include <vector>

namespace vorn {

struct VornSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const VornSize&, const VornSize&) = default;
};

struct VornPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const VornPoint&, const VornPoint&) = default;
};

// Left-to-right rows that wrap when a child does not fit; children keep their natural size.
// Sizing tolerates no overflow, placement tolerates half a pixel (so rounding never wraps).
struct VornFlowLayout {
    double spacing = 0;
    double lineSpacing = 0;

    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    VornSize sizeThatFits(double proposedWidth, const std::vector<VornSize>& children) const;
    // Top-left corner of each child inside bounds starting at (minX, minY) and `width` wide.
    std::vector<VornPoint> place(double minX, double minY, double width, const std::vector<VornSize>& children) const;
};

}  // namespace vorn
