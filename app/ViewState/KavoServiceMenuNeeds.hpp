#pragma once

#include "app/ViewModels/Contracts/KavoActivePageCommands.hpp"
#include "app/ViewModels/Contracts/KavoServiceActions.hpp"
#include "app/ViewModels/Contracts/KavoServiceReordering.hpp"
#include "app/ViewModels/Contracts/KavoServiceSheets.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Needs/KavoSplitViewControl.hpp"

namespace vorn {

// The parts of the workspace the menus that act on a service call, the rail's per-service menu and
// the header's service bar alike; the workspace view model converts to it.
struct KavoServiceMenuNeeds {
    template <typename Workspace>
    KavoServiceMenuNeeds(Workspace& workspace)
        : listing(workspace.serviceListing()),
          page(workspace.pageCommands()),
          sleep(workspace.serviceSleep()),
          actions(workspace.serviceListCommands()),
          reordering(workspace.serviceReordering()),
          sheets(workspace.presentation()),
          split(workspace.splitViewControl()) {}

    KavoServiceListing listing;
    KavoActivePageCommands& page;
    KavoServiceSleep& sleep;
    KavoServiceActions& actions;
    KavoServiceReordering& reordering;
    KavoServiceSheets& sheets;
    KavoSplitViewControl split;
};

}  // namespace vorn
