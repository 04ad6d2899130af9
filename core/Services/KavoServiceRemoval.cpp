/*
 * Decides what leaves together with a removed service, comparing session ids for its website data
 * and service ids for its feed items.
 */
#include "core/Services/KavoServiceRemoval.hpp"

#include <algorithm>

namespace vorn {

bool KavoServiceRemoval::sessionDataGoes(const KavoServiceInstance& removed,
                                         const std::vector<KavoServiceInstance>& listed) {
    // The removed service is skipped by id, so the answer is the same whether or not the list
    // still holds it.
    return std::none_of(listed.begin(), listed.end(), [&](const KavoServiceInstance& service) {
        return service.id != removed.id && service.sessionID == removed.sessionID;
    });
}

bool KavoServiceRemoval::dropFeedItems(std::vector<KavoNotificationItem>& feed, const VornUUID& serviceID) {
    return std::erase_if(feed, [&](const KavoNotificationItem& item) { return item.serviceID == serviceID; }) > 0;
}

}  // namespace vorn
