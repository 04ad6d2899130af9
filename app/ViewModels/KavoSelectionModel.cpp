#include "app/ViewModels/KavoSelectionModel.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

void KavoSelectionModel::select(const VornUUID& serviceID) { selectedServiceID.set(serviceID); }

void KavoSelectionModel::selectFirstOf(const std::vector<KavoServiceInstance>& services) {
    selectedServiceID.set(services.empty() ? std::nullopt : std::optional(services.front().id));
}

void KavoSelectionModel::selectWorkspaceGroup(std::optional<std::string> group) {
    selectedWorkspaceGroup.set(std::move(group));
}

std::vector<KavoServiceInstance> KavoSelectionModel::visibleServices(
    const std::vector<KavoServiceInstance>& services) const {
    const auto& group = selectedWorkspaceGroup.get();
    if (!group || group->empty()) return services;
    std::vector<KavoServiceInstance> visible;
    for (const auto& service : services)
        if (UnicodeText::equalsIgnoringCase(service.workspaceGroup, *group)) visible.push_back(service);
    return visible;
}

}  // namespace vorn
