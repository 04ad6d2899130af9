/*
 * Works on a feed the caller owns and keeps no state between calls. The feed's order carries
 * meaning: insertion puts items at the front, the search for a repeat trusts that the first match
 * is the newest, and trimming cuts from the back. Reading the feed returns copies or counts, while
 * insertion and marking change it in place.
 */
#include "app/ViewModels/Models/KavoNotificationFeedRules.hpp"

#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>

namespace vorn {

std::optional<VornUUID> KavoNotificationFeedRules::repeatedItem(const Feed& feed, const VornUUID& serviceID,
                                                                const std::string& tag, TimePoint now) {
    auto newest = std::find_if(feed.begin(), feed.end(), [&](const KavoNotificationItem& item) {
        return item.serviceID == serviceID && item.tag && *item.tag == tag;
    });
    // Only the newest match is weighed; when it is too old, no older one is tried.
    if (newest == feed.end()) return std::nullopt;
    const auto age = now - newest->timestamp;
    // The window's end is exclusive: an item 2.9 seconds old is replaced, one exactly 3 seconds
    // old is not.
    if (age < TimePoint::duration::zero() || age >= repeatWindow) return std::nullopt;
    return newest->id;
}

void KavoNotificationFeedRules::insertNewest(Feed& feed, KavoNotificationItem item, std::int64_t maxItems) {
    // This has to come before the insertion, which moves the item away and would leave its id
    // unusable for the comparison.
    std::erase_if(feed, [&](const KavoNotificationItem& earlier) { return earlier.id == item.id; });
    feed.insert(feed.begin(), std::move(item));
    // The comparison is signed, so a limit of -1 is exceeded even by one item, and the feed is
    // then resized to 0.
    if (static_cast<std::int64_t>(feed.size()) > maxItems)
        feed.resize(static_cast<size_t>(std::max<std::int64_t>(maxItems, 0)));
}

bool KavoNotificationFeedRules::markRead(Feed& feed, const std::function<bool(const KavoNotificationItem&)>& which) {
    bool changed = false;
    for (auto& item : feed) {
        // Items already read never reach `which`, so true means that a flag really flipped.
        if (item.isRead || !which(item)) continue;
        item.isRead = true;
        changed = true;
    }
    return changed;
}

std::int64_t KavoNotificationFeedRules::unreadCount(const Feed& feed) {
    return std::count_if(feed.begin(), feed.end(), [](const KavoNotificationItem& item) { return !item.isRead; });
}

KavoNotificationFeedRules::Feed KavoNotificationFeedRules::filtered(const Feed& feed, const std::string& searchQuery,
                                                                    bool unreadOnly,
                                                                    const std::optional<VornUUID>& serviceID) {
    const std::string query = UnicodeText::lowercased(UnicodeText::trimmed(searchQuery));
    Feed result;
    for (const auto& item : feed) {
        if (unreadOnly && item.isRead) continue;
        if (serviceID && item.serviceID != *serviceID) continue;
        // The query is sought as one piece of text, inner blanks included, and a match in one of
        // the three fields is enough.
        if (!query.empty() && UnicodeText::lowercased(item.title).find(query) == std::string::npos &&
            UnicodeText::lowercased(item.body).find(query) == std::string::npos &&
            UnicodeText::lowercased(item.serviceName).find(query) == std::string::npos)
            continue;
        result.push_back(item);
    }
    return result;
}

bool KavoNotificationFeedRules::searches(const std::string& searchQuery) {
    return !UnicodeText::trimmed(searchQuery).empty();
}

}  // namespace vorn
