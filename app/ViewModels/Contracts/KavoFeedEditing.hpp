#pragma once

#include "kit/Utilities/VornUUID.hpp"

#include <optional>
#include <string>

namespace vorn {

// What the feed's views change in the feed itself: the drawer's filters and search, marking every
// item read and emptying it. The workspace's `KavoFeedModel` implements it.
class KavoFeedEditing {
public:
    virtual ~KavoFeedEditing() = default;

    virtual void filterByService(std::optional<VornUUID> serviceID) = 0;
    virtual void setUnreadOnly(bool unreadOnly) = 0;
    virtual void setSearchQuery(std::string query) = 0;
    virtual void markAllRead() = 0;
    // Empties the whole feed, whatever the filters, and saves it; the services' own unread counts stay.
    virtual void clear() = 0;
};

}  // namespace vorn
