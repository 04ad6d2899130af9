#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/Published.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The rail's workspace groups: the groups its chips offer, the chosen one, and the services that
// group shows. The workspace's `KavoSelectionModel` implements it.
class KavoWorkspaceGroups {
public:
    virtual ~KavoWorkspaceGroups() = default;

    virtual const Published<std::optional<std::string>>& selectedWorkspaceGroup() const = 0;
    virtual std::vector<std::string> availableWorkspaceGroups() const = 0;
    virtual std::vector<KavoServiceInstance> visibleSidebarServices() const = 0;
    // None or an empty group shows every service in the rail.
    virtual void selectWorkspaceGroup(std::optional<std::string> group) = 0;
};

}  // namespace vorn
