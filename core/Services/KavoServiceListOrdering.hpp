#pragma once

#include <optional>
#include <vector>

#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// The order of the service list: as stored, and reordered by drag and by one step.
struct KavoServiceListOrdering {
    // Ascending by order index; services with equal indexes keep their stored order.
    static std::vector<KavoServiceInstance> sortedByOrderIndex(std::vector<KavoServiceInstance> services);
    // Reordering renumbers every service to its position (0, 1, 2, ...); nothing when the move
    // is not possible.
    // The dragged service takes the target's position: after it when dragged downwards, before it
    // when dragged upwards.
    static std::optional<std::vector<KavoServiceInstance>> reordered(std::vector<KavoServiceInstance> services,
                                                                     const VornUUID& draggedID,
                                                                     const VornUUID& targetID);
    // Swaps the service with its neighbour; `direction` is -1 (up) or +1 (down).
    static std::optional<std::vector<KavoServiceInstance>> moved(std::vector<KavoServiceInstance> services,
                                                                 const VornUUID& serviceID, int direction);
};

}  // namespace vorn
