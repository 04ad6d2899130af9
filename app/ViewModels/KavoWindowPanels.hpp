#pragma once

#include "app/ViewModels/KavoRightPanelControl.hpp"
#include "app/ViewModels/KavoWindowOverlays.hpp"
#include "app/ViewModels/KavoWindowPanelActions.hpp"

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
