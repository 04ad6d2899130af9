#pragma once

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Opening, closing and swapping split view, as the menus and the header's service bar do, and the
// stage's divider. The workspace's `KavoSplitViewCommands` implement it.
class KavoSplitViewActions {
public:
    virtual ~KavoSplitViewActions() = default;

    virtual void toggleSplitView() = 0;
    virtual void openInSplitView(const VornUUID& serviceID) = 0;
    virtual void closeSplitView() = 0;
    virtual void swapSplitPanes() = 0;
    // Reloads the second pane's page only while it is resident; never wakes its service.
    virtual void reloadSecondaryPane() = 0;
    virtual void setSplitRatio(double ratio) = 0;
};

}  // namespace vorn
