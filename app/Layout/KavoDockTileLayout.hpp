#pragma once

#include <string>
#include <vector>

namespace vorn {

struct KavoDockTileRect {
    double x = 0;
    double y = 0;  // from the top edge
    double width = 0;
    double height = 0;
    friend bool operator==(const KavoDockTileRect&, const KavoDockTileRect&) = default;
};

// The pill geometry of the coloured dock tile: up to four pills in the corners, sized from
// their measured label widths.
struct KavoDockTileLayout {
    static constexpr double tileSize = 128;
    static constexpr double margin = 7;
    static constexpr int maxPills = 4;
    static constexpr double sealSize = 28;

    double nominalFontSize = 0;
    double pillHeight = 0;
    double maxPillWidth = 0;

    // Metrics for `badgeCount` badges: a single badge is drawn larger.
    static KavoDockTileLayout forBadgeCount(int badgeCount);

    // Width of one pill for a label of `characterCount` characters measured `labelWidth` wide.
    double pillWidth(double labelWidth, int characterCount) const;
    // Label font: 3 points smaller for three or more characters, never below 12.
    double labelFontSize(int characterCount) const;
    // Corner by index: top right, bottom right, top left, bottom left.
    KavoDockTileRect pillFrame(int index, double width, double tileWidth, double tileHeight) const;
    static KavoDockTileRect sealFrame(double tileWidth, double tileHeight);
};

// Number of user-perceived characters; labels are short, so code points are close enough.
int kavoLabelCharacterCount(const std::string& utf8);

}  // namespace vorn
