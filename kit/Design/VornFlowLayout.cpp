/*
 * Breaks children into rows greedily, in order, with the same walk for the total size and for the
 * positions. The two loops must stay in step, or a container would reserve a height its rows do
 * not match.
 */
#include "kit/Design/VornFlowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {

VornSize VornFlowLayout::sizeThatFits(double proposedWidth, const std::vector<VornSize>& children) const {
    const double maxWidth = proposedWidth;
    double x = 0, y = 0, rowHeight = 0, widest = 0;
    for (const auto& child : children) {
        // At width 100, spacing 10 and line spacing 5, children of 60x20 and 50x30 wrap (70 + 50 >
        // 100), giving a height of 20 + 5 + 30 = 55.
        if (x > 0 && x + child.width > maxWidth) {
            y += rowHeight + lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        widest = std::max(widest, x + child.width);
        x += child.width + spacing;
        rowHeight = std::max(rowHeight, child.height);
    }
    return {std::isfinite(maxWidth) ? maxWidth : widest, y + rowHeight};
}

std::vector<VornPoint> VornFlowLayout::place(double minX, double minY, double width,
                                             const std::vector<VornSize>& children) const {
    std::vector<VornPoint> origins;
    origins.reserve(children.size());
    const double maxX = minX + width;
    double x = minX, y = minY, rowHeight = 0;
    for (const auto& child : children) {
        // The first child of a row stays even when it is too wide.
        if (x > minX && x + child.width > maxX + 0.5) {
            y += rowHeight + lineSpacing;
            x = minX;
            rowHeight = 0;
        }
        origins.push_back({x, y});
        rowHeight = std::max(rowHeight, child.height);
        x += child.width + spacing;
    }
    return origins;
}

}  // namespace vorn
