#pragma once

#include "app/ViewModels/KavoActivePageCommands.hpp"
#include "app/ViewModels/KavoServiceActions.hpp"
#include "app/ViewModels/KavoServiceListing.hpp"
#include "app/ViewModels/KavoServiceReordering.hpp"
#include "app/ViewModels/KavoServiceSheets.hpp"
#include "app/ViewModels/KavoServiceSleep.hpp"
#include "app/ViewModels/KavoSplitViewControl.hpp"

namespace vorn {

// The parts of the workspace the menus that act on a service call, the rail's per-service menu and
// the header's service bar alike; the workspace view model converts to it.
struct KavoServiceMenuNeeds {
    template <typename Workspace>
    KavoServiceMenuNeeds(Workspace& workspace)
        : listing(workspace.serviceListing()),
          page(workspace.pageCommandsModel()),
          sleep(workspace.serviceSleep()),
          actions(workspace.serviceListCommands()),
          reordering(workspace.serviceReordering()),
          sheets(workspace.presentationModel()),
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
