#pragma once

#include "app/ViewModels/KavoHumanAttentionBanner.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/PublishedMap.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <optional>

namespace vorn {

// What a service's pane on the stage and the cards over it read and do: the services' runtime
// states, waking, reloading or editing the service, opening it in the browser, and the
// human-attention strip and closing it. The workspace view model implements it.
class KavoServicePaneActions {
public:
    virtual ~KavoServicePaneActions() = default;

    virtual const Published<VornLanguage>& language() const = 0;
    virtual const PublishedMap<VornUUID, KavoServiceRuntimeState>& runtimeStates() const = 0;
    virtual const Published<std::optional<KavoHumanAttentionBanner>>& humanAttentionBanner() const = 0;

    virtual void wakeService(const KavoServiceInstance& service) = 0;
    // From the origin when `hard`; wakes a service without a page.
    virtual void reloadService(const VornUUID& serviceID, bool hard) = 0;
    virtual void editService(const KavoServiceInstance& service) = 0;
    virtual void openServiceInExternalBrowser(const VornUUID& serviceID) = 0;
    virtual void dismissHumanAttentionBanner() = 0;
};

}  // namespace vorn
