#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <optional>

namespace vorn {

// Split view, a second service beside the selected one, as the stage shows it and the menus and
// the header's service bar open and close it. The workspace's `KavoSplitViewCommands` implement it.
class KavoSplitViewControl {
public:
    virtual ~KavoSplitViewControl() = default;

    virtual const Published<std::optional<VornUUID>>& secondaryServiceID() const = 0;
    virtual const Published<double>& splitRatio() const = 0;
    // The second pane's service; nothing while split view is closed or collapsed onto the selection.
    virtual std::optional<KavoServiceInstance> secondaryService() const = 0;

    virtual void toggleSplitView() = 0;
    virtual void openInSplitView(const VornUUID& serviceID) = 0;
    virtual void closeSplitView() = 0;
    virtual void swapSplitPanes() = 0;
    // Reloads the second pane's page only while it is resident; never wakes its service.
    virtual void reloadSecondaryPane() = 0;
    virtual void setSplitRatio(double ratio) = 0;
};

}  // namespace vorn
