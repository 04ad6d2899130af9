#pragma once

#include "core/Models/KavoRightPanelMode.hpp"

namespace vorn {

// Opening and closing what the window shows beside or over the services: the catalog, the quick
// switcher, the settings, the right drawer on its feed or assistant, the compact rail and the
// privacy lock. Nothing that takes input opens while the lock is on. The workspace's
// `KavoWindowPanelCommands` implements it.
class KavoWindowPanels {
public:
    virtual ~KavoWindowPanels() = default;

    virtual void showCatalog() = 0;
    virtual void toggleQuickSwitcher() = 0;
    virtual void dismissQuickSwitcher() = 0;
    // Opens the settings sheet on its general tab.
    virtual void showSettings() = 0;
    virtual void toggleCompactSidebar() = 0;
    // Hides the drawer while it shows the feed, else shows it on the feed.
    virtual void toggleFeedPanel() = 0;
    // Opens the drawer on the AI assistant.
    virtual void showAIChatPanel() = 0;
    virtual void toggleAIChatPanel() = 0;
    // Shows the drawer on that panel.
    virtual void showRightPanel(KavoRightPanelMode mode) = 0;
    // Also closes the quick switcher and the catalog.
    virtual void lockPrivacy() = 0;
};

}  // namespace vorn
