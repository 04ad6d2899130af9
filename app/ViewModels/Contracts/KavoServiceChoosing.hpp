#pragma once

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Choosing the service the main pane shows, as the rail, the menus, the quick switcher and the feed
// do. The workspace's `KavoSelectionCommands` implements it.
class KavoServiceChoosing {
public:
    virtual ~KavoServiceChoosing() = default;

    // An unknown id changes nothing.
    virtual void selectService(const VornUUID& serviceID, bool wakeIfNeeded) = 0;
    // The service `offset` places further among those the rail shows, wrapping around.
    virtual void selectAdjacentService(int offset) = 0;
};

}  // namespace vorn
