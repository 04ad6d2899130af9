/*
 * Holds the notification feed and the drawer's filters as published values, and writes the feed to
 * the store after its changes. The rules for repeats, order, read marks and filtering are in
 * KavoNotificationFeedRules; this class applies them to the published list and then saves. The
 * filters are not saved, and they alter only what filteredItems() returns, not the feed itself.
 */
#include "app/ViewModels/Models/KavoFeedModel.hpp"

#include "app/ViewModels/Models/KavoFeedItemNaming.hpp"
#include "app/ViewModels/Models/KavoNotificationFeedRules.hpp"
#include "core/Services/KavoServiceRemoval.hpp"

namespace vorn {

KavoFeedModel::KavoFeedModel(Parts parts) : store_(parts.store) { notificationFeed.set(store_.loadNotificationFeed()); }

std::optional<VornUUID> KavoFeedModel::repeatedItem(const VornUUID& serviceID, const std::string& tag,
                                                    TimePoint now) const {
    return KavoNotificationFeedRules::repeatedItem(notificationFeed.get(), serviceID, tag, now);
}

void KavoFeedModel::insert(const KavoNotificationItem& item, std::int64_t maxItems) {
    // A new item always changes the feed: edited where it is, not on a copy.
    notificationFeed.change([&](std::vector<KavoNotificationItem>& feed) {
        KavoNotificationFeedRules::insertNewest(feed, item, maxItems);
    });
    persist();
}

void KavoFeedModel::markReadWhere(const std::function<bool(const KavoNotificationItem&)>& which) {
    // Works on a copy, so when nothing was marked neither the published list nor the store is
    // touched. Marking a service whose items are all read already therefore costs no write.
    auto feed = notificationFeed.get();
    if (!KavoNotificationFeedRules::markRead(feed, which)) return;
    notificationFeed.set(std::move(feed));
    persist();
}

void KavoFeedModel::markRead(const VornUUID& serviceID) {
    markReadWhere([&](const KavoNotificationItem& item) { return item.serviceID == serviceID; });
}

void KavoFeedModel::markAllRead() {
    markReadWhere([](const KavoNotificationItem&) { return true; });
}

void KavoFeedModel::markItemRead(const VornUUID& itemID) {
    markReadWhere([&](const KavoNotificationItem& item) { return item.id == itemID; });
}

void KavoFeedModel::dropService(const VornUUID& serviceID) {
    notificationFeed.modify(
        [&](std::vector<KavoNotificationItem>& feed) { KavoServiceRemoval::dropFeedItems(feed, serviceID); });
    // A filter left on the removed service would keep the drawer empty, as its items are gone.
    if (feedFilterServiceID.get() == serviceID) feedFilterServiceID.set(std::nullopt);
    persist();
}

void KavoFeedModel::clear() {
    notificationFeed.set({});
    persist();
}

void KavoFeedModel::persist() { store_.saveNotificationFeed(notificationFeed.get()); }

void KavoFeedModel::filterByService(std::optional<VornUUID> serviceID) { feedFilterServiceID.set(serviceID); }

void KavoFeedModel::setUnreadOnly(bool unreadOnly) { feedUnreadOnly.set(unreadOnly); }

void KavoFeedModel::setSearchQuery(std::string query) { feedSearchQuery.set(std::move(query)); }

std::int64_t KavoFeedModel::unreadCount() const {
    // Counts over the whole feed, whatever filters are set.
    return KavoNotificationFeedRules::unreadCount(notificationFeed.get());
}

std::vector<KavoNotificationItem> KavoFeedModel::filteredItems(const std::vector<KavoServiceInstance>& services) const {
    // Names are replaced before filtering: an item stored under "Mail" whose service is now called
    // "Work" is found by searching "Work". The stored items keep their old name.
    std::vector<KavoNotificationItem> named;
    named.reserve(notificationFeed.get().size());
    for (const auto& item : notificationFeed.get())
        named.push_back(KavoFeedItemNaming::withCurrentServiceName(item, services));
    return KavoNotificationFeedRules::filtered(named, feedSearchQuery.get(), feedUnreadOnly.get(),
                                               feedFilterServiceID.get());
}

}  // namespace vorn
