#pragma once

#include "core/Models/KavoRightPanelMode.hpp"

namespace vorn {

// The right drawer and the panel it shows, the feed or the assistant, both kept in the settings. The
// workspace's `KavoSettingsCommands` implements it.
class KavoRightPanelControl {
public:
    virtual ~KavoRightPanelControl() = default;

    // Shows the drawer on `mode`.
    virtual void showRightPanel(KavoRightPanelMode mode) = 0;
    // Hides the drawer while it shows `mode`, else shows it on `mode`.
    virtual void toggleRightPanel(KavoRightPanelMode mode) = 0;
};

}  // namespace vorn
