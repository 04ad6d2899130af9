#pragma once

#include "core/Services/KavoDockBadgeItem.hpp"

#include <cstdint>
#include <vector>

namespace vorn {

// What the dock tile should show; drawn by the dock badge renderer, which skips an equal plan.
struct KavoDockBadgePlan {
    std::vector<KavoDockBadgeItem> badges;  // drawing order; empty unless coloured pills are used
    std::int64_t totalUnreadCount = 0;
    bool hasAnyActivityDot = false;
    bool doNotDisturb = false;
    bool usesColoredPerServiceBadges = false;

    bool isEmpty() const { return badges.empty() && !doNotDisturb; }
    bool operator==(const KavoDockBadgePlan&) const = default;
};

}  // namespace vorn
