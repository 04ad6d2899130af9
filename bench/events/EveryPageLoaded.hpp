#pragma once

#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"

namespace vorn {

// Whether every configured service's page has finished loading and given its title: the point from
// which the benchmark hosts measure the application at rest.
inline bool everyPageLoaded(KavoWorkspaceViewModel& workspace) {
    const auto& states = workspace.serviceListing().runtime.runtimeStates.get();
    for (const auto& service : workspace.serviceListing().serviceList.services.get()) {
        auto found = states.find(service.id);
        if (found == states.end() || found->second.isLoading || found->second.pageTitle.empty()) return false;
    }
    return true;
}

}  // namespace vorn
