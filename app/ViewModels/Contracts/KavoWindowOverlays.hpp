#pragma once

#include "kit/Utilities/Published.hpp"

namespace vorn {

// Opening and closing what the window shows over the services: the catalog, the quick switcher and
// the settings, and whether anything may open over the window at all. The workspace's
// `KavoPresentationCommands` implements it.
class KavoWindowOverlays {
public:
    virtual ~KavoWindowOverlays() = default;

    // Whether the window takes requests: what opens over it (a sheet, a window, a dialog, a file panel)
    // and the commands that show or change what it shows. Not while the privacy lock is on, whose
    // engaging closes what is open; the user's requests meanwhile are refused, not kept for the unlock
    // (a page's dialogs wait for it).
    virtual const Published<bool>& windowTakesRequests() const = 0;

    virtual void showCatalog() = 0;
    virtual void toggleQuickSwitcher() = 0;
    virtual void dismissQuickSwitcher() = 0;
    // Opens the settings sheet on its general tab.
    virtual void showSettings() = 0;
};

}  // namespace vorn
