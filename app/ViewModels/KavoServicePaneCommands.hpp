#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What a service's pane and the cards over it do: waking, reloading or editing the service, opening
// it in the browser, and closing the human-attention strip. The workspace view model implements it.
class KavoServicePaneCommands {
public:
    virtual ~KavoServicePaneCommands() = default;

    virtual void wakeService(const KavoServiceInstance& service) = 0;
    // From the origin when `hard`; wakes a service without a page.
    virtual void reloadService(const VornUUID& serviceID, bool hard) = 0;
    virtual void editService(const KavoServiceInstance& service) = 0;
    virtual void openServiceInExternalBrowser(const VornUUID& serviceID) = 0;
    virtual void dismissHumanAttentionBanner() = 0;
};

}  // namespace vorn
