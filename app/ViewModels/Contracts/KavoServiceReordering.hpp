#pragma once

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Moving a service to another place in the list, as a drag over the rail and the menus' Move Up and
// Move Down do. The workspace's `KavoServiceListModel` implements it.
class KavoServiceReordering {
public:
    virtual ~KavoServiceReordering() = default;

    // Each saves the new order at once; false, changing nothing, when the move is not possible (an
    // unknown id among them).
    virtual bool reorder(const VornUUID& draggedID, const VornUUID& targetID) = 0;
    // `direction` is -1 (up) or +1 (down).
    virtual bool move(const VornUUID& serviceID, int direction) = 0;
};

}  // namespace vorn
