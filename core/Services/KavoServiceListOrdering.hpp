#pragma once

#include <optional>
#include <vector>

#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// Reordering the service list by drag and by one step. Both renumber every service to its
// position (0, 1, 2, ...); nothing when the move is not possible.
struct KavoServiceListOrdering {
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
