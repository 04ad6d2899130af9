#pragma once

#include <functional>
#include <vector>

#include "app/ViewModels/Contracts/KavoActivePageCommands.hpp"
#include "app/ViewModels/Contracts/KavoDoNotDisturbControl.hpp"
#include "app/ViewModels/Contracts/KavoServiceListBackup.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/ViewModels/Needs/KavoSettingsEditing.hpp"
#include "app/ViewModels/Needs/KavoSplitViewControl.hpp"
#include "app/ViewModels/Needs/KavoWindowPanels.hpp"
#include "kit/System/VornMenuElement.hpp"

namespace vorn {

// The application's own menus (File items, Services, View) as menu-model values over the
// workspace: titles in both languages, shortcuts, when each item is enabled or hidden, and what
// it does. `openWindow` brings the main window forward, creating it on first use. While the window
// takes no requests (under the privacy lock) only the items that leave it alone are enabled: sleeping,
// do-not-disturb, the lock itself and the language.
struct KavoMainMenuModel {
    std::vector<VornMenuElement> fileItems;
    std::vector<VornCustomMenu> customMenus;

    // The parts of the workspace the items read and call; the workspace view model converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : listing(workspace.serviceListing()),
              page(workspace.pageCommands()),
              sleep(workspace.serviceSleep()),
              split(workspace.splitViewControl()),
              doNotDisturb(workspace.doNotDisturbControl()),
              panels(workspace.windowPanels()),
              settings(workspace.settingsEditing()),
              backup(workspace.serviceListBackup()) {}

        KavoServiceListing listing;
        KavoActivePageCommands& page;
        KavoServiceSleep& sleep;
        KavoSplitViewControl split;
        KavoDoNotDisturbControl& doNotDisturb;
        KavoWindowPanels panels;
        // The language.
        KavoSettingsEditing settings;
        KavoServiceListBackup& backup;
    };

    static KavoMainMenuModel build(const Needs& workspace, std::function<void()> openWindow);
};

}  // namespace vorn
