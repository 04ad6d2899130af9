#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ViewModels/Contracts/KavoWorkspaceGroups.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

class KavoSelectionCommands;

// Which service the main pane shows, and the rail's filter by workspace group over `serviceList`.
class KavoSelectionModel final : public KavoWorkspaceGroups {
public:
    struct Parts {
        const KavoServiceListModel& serviceList;
    };

    explicit KavoSelectionModel(Parts parts);

    // Changed only by the selection's rules, which decide what a change brings with it.
    OwnedPublished<std::optional<VornUUID>, KavoSelectionCommands> selectedServiceID;
    // The selected service's record, none without a selection.
    std::optional<KavoServiceInstance> selectedService() const;
    const Published<std::optional<std::string>>& selectedWorkspaceGroup() const override {
        return selectedWorkspaceGroup_;
    }

    // None or an empty group shows every service.
    void selectWorkspaceGroup(std::optional<std::string> group) override;
    std::vector<std::string> availableWorkspaceGroups() const override;
    // The services of the chosen group (compared ignoring case), in list order.
    std::vector<KavoServiceInstance> visibleSidebarServices() const override;

private:
    const KavoServiceListModel& serviceList_;
    OwnedPublished<std::optional<std::string>, KavoSelectionModel> selectedWorkspaceGroup_;
};

}  // namespace vorn
