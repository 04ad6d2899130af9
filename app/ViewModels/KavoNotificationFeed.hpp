#pragma once

#include "core/Models/KavoNotificationItem.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The unified notification feed as the feed drawer shows it, with its filters and search, and as
// the header, the drawer's tab, the tray and the privacy settings count, open or clear it. The
// workspace's `KavoFeedCommands` implements it.
class KavoNotificationFeed {
public:
    virtual ~KavoNotificationFeed() = default;

    // Newest first.
    virtual const Published<std::vector<KavoNotificationItem>>& notificationFeed() const = 0;
    virtual const Published<std::optional<VornUUID>>& feedFilterServiceID() const = 0;
    virtual const Published<bool>& feedUnreadOnly() const = 0;
    virtual const Published<std::string>& feedSearchQuery() const = 0;
    virtual std::int64_t unreadFeedCount() const = 0;
    // The feed through its filters and search.
    virtual std::vector<KavoNotificationItem> filteredFeedItems() const = 0;

    virtual void filterFeedByService(std::optional<VornUUID> serviceID) = 0;
    virtual void setFeedUnreadOnly(bool unreadOnly) = 0;
    virtual void setFeedSearchQuery(std::string query) = 0;
    virtual void markAllFeedRead() = 0;
    // Empties the whole feed, whatever the filters, and saves it; the services' own unread counts stay.
    virtual void clearFeed() = 0;
    // Marks the item read, selects and wakes its service and asks for the window.
    virtual void jumpToNotification(KavoNotificationItem item) = 0;
    // As jumping to it, then asks the assistant for a reply.
    virtual void draftReplyWithAI(KavoNotificationItem item) = 0;

    // The workspace's time and timers, for the feed's relative times.
    virtual const Clock& clock() const = 0;
    virtual Scheduler& scheduler() = 0;
};

}  // namespace vorn
