#pragma once

#include "kit/Utilities/Published.hpp"

namespace vorn {

// The commands on the selected service's page that the menus and the header's service bar offer:
// reloading, its history, its link, zoom, the browser and the find bar. Without a selected service
// each does nothing, except that closing the find bar still hides it. The workspace's page commands
// (`KavoPageCommands`) implement it.
class KavoActivePageCommands {
public:
    virtual ~KavoActivePageCommands() = default;

    virtual const Published<bool>& showFindBar() const = 0;
    virtual void openFindBar() = 0;
    virtual void closeFindBar() = 0;
    // From the origin when `hard`; wakes a service without a page.
    virtual void reloadActive(bool hard) = 0;
    virtual void goBackActive() = 0;
    virtual void goForwardActive() = 0;
    virtual void copyActiveURL() = 0;
    // Zoom stays within 0.5...2.0 and is saved at once.
    virtual void adjustZoomActive(double delta) = 0;
    virtual void resetZoomActive() = 0;
    virtual void openActiveInExternalBrowser() = 0;
};

}  // namespace vorn
