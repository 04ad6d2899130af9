/*
 * Keeps the selection as an id and the filter as a group name, and looks both up in the service
 * list at each call. Edits to the list therefore show up in the next answer without any copy to
 * refresh here.
 */
#include "app/ViewModels/Models/KavoSelectionModel.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

KavoSelectionModel::KavoSelectionModel(Parts parts) : serviceList_(parts.serviceList) {}

std::optional<KavoServiceInstance> KavoSelectionModel::selectedService() const {
    const auto& id = selectedServiceID.get();
    // An id that is no longer in the list gives the same answer as no selection.
    const auto* service = id ? serviceList_.find(*id) : nullptr;
    return service ? std::optional(*service) : std::nullopt;
}

void KavoSelectionModel::selectWorkspaceGroup(std::optional<std::string> group) {
    selectedWorkspaceGroup_.set(std::move(group));
}

std::vector<std::string> KavoSelectionModel::availableWorkspaceGroups() const {
    return serviceList_.availableWorkspaceGroups();
}

std::vector<KavoServiceInstance> KavoSelectionModel::visibleSidebarServices() const {
    const auto& services = serviceList_.services.get();
    const auto& group = selectedWorkspaceGroup_.get();
    // The whole list is returned, services without a group included.
    if (!group || group->empty()) return services;
    std::vector<KavoServiceInstance> visible;
    for (const auto& service : services)
        if (UnicodeText::equalsIgnoringCase(service.workspaceGroup, *group)) visible.push_back(service);
    return visible;
}

}  // namespace vorn
