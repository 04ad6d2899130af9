#pragma once

namespace vorn {

// Opening and closing what the window shows over the services: the catalog, the quick switcher and
// the settings. Neither the catalog nor the quick switcher opens while the privacy lock is on. The
// workspace's `KavoPresentationCommands` implements it.
class KavoWindowOverlays {
public:
    virtual ~KavoWindowOverlays() = default;

    virtual void showCatalog() = 0;
    virtual void toggleQuickSwitcher() = 0;
    virtual void dismissQuickSwitcher() = 0;
    // Opens the settings sheet on its general tab.
    virtual void showSettings() = 0;
};

}  // namespace vorn
