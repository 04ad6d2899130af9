#pragma once

#include "core/Models/KavoURL.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What a service's pane and the assistant's answers do with pages by name rather than through the
// selection: reloading a service, opening it in the browser, and opening a link that leaves the
// application. The workspace's page commands (`KavoPageCommands`) implement it.
class KavoServicePages {
public:
    virtual ~KavoServicePages() = default;
    // From the origin when `hard`; wakes a service without a page.
    virtual void reloadService(const VornUUID& serviceID, bool hard) = 0;
    virtual void openServiceInExternalBrowser(const VornUUID& serviceID) = 0;
    virtual void openExternalURL(const KavoURL& url) = 0;
};

}  // namespace vorn
