#pragma once

#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"

#include <vector>

namespace vorn {

// The service name a feed item is shown with: a listed service's name as it is now, so a rename reaches
// the items it already has; a removed service's items keep the name they came with.
struct KavoFeedItemNaming {
    static KavoNotificationItem withCurrentServiceName(KavoNotificationItem item,
                                                       const std::vector<KavoServiceInstance>& services);
};

}  // namespace vorn
