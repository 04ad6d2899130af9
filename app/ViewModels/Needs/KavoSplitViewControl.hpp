#pragma once

#include "app/ViewModels/Contracts/KavoSplitViewActions.hpp"
#include "app/ViewModels/Models/KavoSplitViewModel.hpp"

namespace vorn {

// Split view, a second service beside the selected one, as the stage shows it and the menus and the
// header's service bar open and close it: the second pane and the divider read-only, and the
// commands. The workspace makes it.
struct KavoSplitViewControl {
    const KavoSplitViewModel& state;
    KavoSplitViewActions& actions;
};

}  // namespace vorn
