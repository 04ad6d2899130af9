#pragma once

#include <vector>

#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// What goes with a service taken out of the list, whichever program takes it out: its items in the
// feed, and its website data unless a service still listed shares its session.
struct KavoServiceRemoval {
    static bool sessionDataGoes(const KavoServiceInstance& removed, const std::vector<KavoServiceInstance>& listed);
    // Takes the service's items out of `feed`; whether any went.
    static bool dropFeedItems(std::vector<KavoNotificationItem>& feed, const VornUUID& serviceID);
};

}  // namespace vorn
