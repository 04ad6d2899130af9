#pragma once

#include <functional>
#include <vector>

#include "kit/System/VornMenuElement.hpp"

namespace vorn {

class KavoWorkspaceViewModel;

// The application's own menus (File items, Services, View) as menu-model values over the
// workspace: titles in both languages, shortcuts, when each item is enabled or hidden, and what
// it does. `openWindow` brings the main window forward, creating it on first use.
struct KavoMainMenuModel {
    std::vector<VornMenuElement> fileItems;
    std::vector<VornCustomMenu> customMenus;

    static KavoMainMenuModel build(KavoWorkspaceViewModel& viewModel, std::function<void()> openWindow);
};

}  // namespace vorn
