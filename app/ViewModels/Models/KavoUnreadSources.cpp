#include "app/ViewModels/Models/KavoUnreadSources.hpp"

#include <algorithm>

namespace vorn {

KavoUnreadSources::Indicator KavoUnreadSources::titleReported(const VornUUID& serviceID, TitleCount title) {
    if (auto badge = appBadgeOverrides_.find(serviceID); badge != appBadgeOverrides_.end()) {
        const auto& [count, hasFlag] = badge->second;
        return {count >= 1 ? count : title.count, title.hasActivityDot || hasFlag};
    }
    if (title.count >= 1) {
        syntheticNotificationUnreadCounts_.erase(serviceID);
        return {title.count, title.hasActivityDot};
    }
    auto made = syntheticNotificationUnreadCounts_.find(serviceID);
    return {made == syntheticNotificationUnreadCounts_.end() ? 0 : made->second, title.hasActivityDot};
}

KavoUnreadSources::Indicator KavoUnreadSources::badgeReported(const VornUUID& serviceID, std::int64_t count,
                                                              bool hasFlag, TitleCount title) {
    count = std::max<std::int64_t>(count, 0);
    if (count != 0 || hasFlag)
        appBadgeOverrides_[serviceID] = Badge{count, hasFlag};
    else
        appBadgeOverrides_.erase(serviceID);
    syntheticNotificationUnreadCounts_.erase(serviceID);
    return {count >= 1 ? count : title.count, hasFlag || title.hasActivityDot};
}

std::int64_t KavoUnreadSources::notificationCounted(const VornUUID& serviceID) {
    auto& made = syntheticNotificationUnreadCounts_[serviceID];
    made = std::min(made + 1, maxNotificationCount);
    // A page that reports its count by badge often notifies right after: the badge already counts
    // that message, and the made-up count would take the page's own count away until its next report.
    const auto badge = appBadgeOverrides_.find(serviceID);
    return badge == appBadgeOverrides_.end() ? made : std::max(made, badge->second.count);
}

bool KavoUnreadSources::forgetNotificationCount(const VornUUID& serviceID) {
    return syntheticNotificationUnreadCounts_.erase(serviceID) > 0;
}

void KavoUnreadSources::forget(const VornUUID& serviceID) {
    appBadgeOverrides_.erase(serviceID);
    syntheticNotificationUnreadCounts_.erase(serviceID);
}

}  // namespace vorn
