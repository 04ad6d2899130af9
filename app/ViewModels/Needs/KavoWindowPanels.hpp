#pragma once

#include "app/ViewModels/Contracts/KavoRightPanelControl.hpp"
#include "app/ViewModels/Contracts/KavoWindowOverlays.hpp"
#include "app/ViewModels/Contracts/KavoWindowPanelActions.hpp"

namespace vorn {

// Opening and closing what the window shows beside or over the services: the catalog, the quick
// switcher and the settings, the right drawer on its feed or assistant, the compact rail and the
// privacy lock. The workspace makes it.
struct KavoWindowPanels {
    KavoWindowOverlays& overlays;
    KavoRightPanelControl& rightPanel;
    KavoWindowPanelActions& actions;
};

}  // namespace vorn
