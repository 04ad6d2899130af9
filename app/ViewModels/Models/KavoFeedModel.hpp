#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ViewModels/Contracts/KavoFeedEditing.hpp"
#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// The unified feed of page notifications, newest first, and the drawer's filters over it. Every
// change of the items is saved.
class KavoFeedModel final : public KavoFeedEditing {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct Parts {
        KavoPersistenceStore& store;
    };

    // Reads the stored feed.
    explicit KavoFeedModel(Parts parts);

    OwnedPublished<std::vector<KavoNotificationItem>, KavoFeedModel> notificationFeed;
    OwnedPublished<std::optional<VornUUID>, KavoFeedModel> feedFilterServiceID;
    OwnedPublished<bool, KavoFeedModel> feedUnreadOnly{false};
    OwnedPublished<std::string, KavoFeedModel> feedSearchQuery;

    // The item a notification with this tag replaces: the service's newest one with the tag,
    // when it arrived within the repeat window.
    std::optional<VornUUID> repeatedItem(const VornUUID& serviceID, const std::string& tag, TimePoint now) const;
    // On top, in place of any item with its id, keeping at most `maxItems`.
    void insert(const KavoNotificationItem& item, std::int64_t maxItems);
    void markRead(const VornUUID& serviceID);
    void markAllRead() override;
    void markItemRead(const VornUUID& itemID);
    // Empties the whole feed, whatever the filters, and saves it, also when it was empty already.
    void clear() override;
    // Drops the service's items and a filter that names it.
    void dropService(const VornUUID& serviceID);
    void persist();

    void filterByService(std::optional<VornUUID> serviceID) override;
    void setUnreadOnly(bool unreadOnly) override;
    void setSearchQuery(std::string query) override;

    std::int64_t unreadCount() const;
    // The items the drawer's controls let through, each under its service's current name (`services`), which the
    // search matches too.
    std::vector<KavoNotificationItem> filteredItems(const std::vector<KavoServiceInstance>& services) const;

private:
    // Marks the items `which` selects as read and saves, when any changed.
    void markReadWhere(const std::function<bool(const KavoNotificationItem&)>& which);

    KavoPersistenceStore& store_;
};

}  // namespace vorn
