#pragma once

namespace vorn {

// Sample badges on the launcher for a while, for the privacy tab's preview of coloured badges. The
// workspace's `KavoBadgeSummaries` implements it.
class KavoDockBadgePreview {
public:
    virtual ~KavoDockBadgePreview() = default;

    // Sample badges for four seconds, then the real ones again.
    virtual void previewColoredDockBadgesTemporarily() = 0;
};

}  // namespace vorn
