#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// Which service the main pane shows, and the rail's filter by workspace group.
class KavoSelectionModel {
public:
    OwnedPublished<std::optional<VornUUID>, KavoSelectionModel> selectedServiceID;
    OwnedPublished<std::optional<std::string>, KavoSelectionModel> selectedWorkspaceGroup;

    void select(const VornUUID& serviceID);
    // The first listed service, or none for an empty list.
    void selectFirstOf(const std::vector<KavoServiceInstance>& services);
    // None or an empty group shows every service.
    void selectWorkspaceGroup(std::optional<std::string> group);
    // The services of the chosen group (compared ignoring case), in list order.
    std::vector<KavoServiceInstance> visibleServices(const std::vector<KavoServiceInstance>& services) const;
};

}  // namespace vorn
