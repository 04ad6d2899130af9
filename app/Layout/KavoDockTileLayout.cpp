/*
 * Turns a badge count and measured labels into corner rectangles: forBadgeCount fixes the metrics,
 * the character count picks font size and padding, and the width from pillWidth goes into
 * pillFrame.
 */
#include "app/Layout/KavoDockTileLayout.hpp"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace vorn {

KavoDockTileLayout KavoDockTileLayout::forBadgeCount(int badgeCount) {
    if (badgeCount == 1) return {17.5, 31, 52};
    return {15.5, 27, 46};
}

// The cap is applied last. With several badges, a three-character label 30.2 wide gives ceil(42.2)
// = 43, while a single character 10 wide gives 18 and is raised to the pill height, 27.
double KavoDockTileLayout::pillWidth(double labelWidth, int characterCount) const {
    const double padded = std::ceil(labelWidth + (characterCount < 2 ? 8 : 12));
    return std::min(std::max(padded, pillHeight), maxPillWidth);
}

double KavoDockTileLayout::labelFontSize(int characterCount) const {
    return characterCount >= 3 ? std::max(12.0, nominalFontSize - 3) : nominalFontSize;
}

// An index outside 0 to 2 lands bottom left, so a fifth pill would cover the fourth.
KavoDockTileRect KavoDockTileLayout::pillFrame(int index, double width, double tileWidth, double tileHeight) const {
    const double right = tileWidth - width - margin;
    const double bottom = tileHeight - pillHeight - margin;
    switch (index) {
        case 0:
            return {right, margin, width, pillHeight};
        case 1:
            return {right, bottom, width, pillHeight};
        case 2:
            return {margin, margin, width, pillHeight};
        default:
            return {margin, bottom, width, pillHeight};
    }
}

KavoDockTileRect KavoDockTileLayout::sealFrame(double tileWidth, double tileHeight) {
    return {tileWidth - sealSize - margin, tileHeight - sealSize - margin, sealSize, sealSize};
}

int kavoLabelCharacterCount(const std::string& utf8) {
    return static_cast<int>(g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())));
}

}  // namespace vorn
