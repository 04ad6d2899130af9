#pragma once

#include "kit/Utilities/VornUUID.hpp"

#include <cstdint>
#include <unordered_map>

namespace vorn {

// The three sources of a service's unread count and their precedence: the badge the page set
// (a count of at least 1), the number in the page title, and a count made up from the page's
// notifications while the title carries none.
class KavoUnreadSources {
public:
    static constexpr std::int64_t maxNotificationCount = 99;

    struct Indicator {
        std::int64_t count = 0;
        bool hasActivityDot = false;
    };
    // What the unread-title parser found in a title.
    struct TitleCount {
        std::int64_t count = 0;
        bool hasActivityDot = false;
    };

    // A new title; forgets the made-up count when the title carries a count and no badge is remembered.
    Indicator titleReported(const VornUUID& serviceID, TitleCount title);
    // A badge report (count 0 without the flag clears it); always forgets the made-up count.
    // `title` is what the stored page title carries.
    Indicator badgeReported(const VornUUID& serviceID, std::int64_t count, bool hasFlag, TitleCount title);
    // An unread notification arrived while the title carries no count: raises the made-up count and
    // gives the count to show, never below the count of a remembered badge.
    std::int64_t notificationCounted(const VornUUID& serviceID);
    // Forgets the made-up count; true when there was one.
    bool forgetNotificationCount(const VornUUID& serviceID);
    // Forgets everything about a removed service.
    void forget(const VornUUID& serviceID);

private:
    struct Badge {
        std::int64_t count = 0;
        bool hasFlag = false;
    };
    std::unordered_map<VornUUID, Badge> appBadgeOverrides_;
    std::unordered_map<VornUUID, std::int64_t> syntheticNotificationUnreadCounts_;
};

}  // namespace vorn
