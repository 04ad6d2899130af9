#pragma once

#include "core/Models/KavoNotificationItem.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The rules of the unified feed (newest first): repeats, insertion with the length limit, read
// flags and the drawer's filter.
class KavoNotificationFeedRules {
public:
    using Feed = std::vector<KavoNotificationItem>;
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::chrono::seconds repeatWindow{3};

    // The newest item of the service with this tag when it is less than the window old: a
    // notification with that tag replaces it. An item stamped ahead of the clock (the clock was
    // set back) is never replaced.
    static std::optional<VornUUID> repeatedItem(const Feed& feed, const VornUUID& serviceID, const std::string& tag,
                                                TimePoint now);
    // Puts the item on top in place of any item with its id, and keeps at most `maxItems` (the
    // oldest fall away).
    static void insertNewest(Feed& feed, KavoNotificationItem item, std::int64_t maxItems);
    // Marks the unread items that `which` selects as read; true when any changed.
    static bool markRead(Feed& feed, const std::function<bool(const KavoNotificationItem&)>& which);
    static std::int64_t unreadCount(const Feed& feed);
    // The drawer's view: unread only, one service, and a search text over title, body and service
    // name, case-insensitive; a blank search filters nothing.
    static Feed filtered(const Feed& feed, const std::string& searchQuery, bool unreadOnly,
                         const std::optional<VornUUID>& serviceID);
    // Whether the search text filters anything: it holds more than blanks.
    static bool searches(const std::string& searchQuery);
};

}  // namespace vorn
