#pragma once

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Moving a service to another's place in the list, as a drag over the rail does. The workspace's
// `KavoServiceListCommands` implements it.
class KavoServiceReordering {
public:
    virtual ~KavoServiceReordering() = default;

    // Saves the new order at once; an unknown id changes nothing.
    virtual void reorderService(const VornUUID& draggedID, const VornUUID& targetID) = 0;
};

}  // namespace vorn
