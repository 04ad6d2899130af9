/*
 * Looks a feed item's service up by ID and puts its present name on a copy, leaving the caller's
 * item as it was.
 */
#include "app/ViewModels/Models/KavoFeedItemNaming.hpp"

#include "core/Services/KavoServiceLookup.hpp"

namespace vorn {

KavoNotificationItem KavoFeedItemNaming::withCurrentServiceName(KavoNotificationItem item,
                                                                const std::vector<KavoServiceInstance>& services) {
    if (const auto* service = KavoServiceLookup::withID(services, item.serviceID)) item.serviceName = service->name;
    return item;
}

}  // namespace vorn
