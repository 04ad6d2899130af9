#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/PublishedMap.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <optional>
#include <vector>

namespace vorn {

// What a view that lists the services reads, and choosing one of them: the services with their
// runtime states, the selection, and the settings and language they are drawn in. The workspace's
// `KavoSelectionCommands` implements it.
class KavoServiceListing {
public:
    virtual ~KavoServiceListing() = default;

    virtual const Published<VornLanguage>& language() const = 0;
    virtual const Published<KavoSettings>& settings() const = 0;
    virtual const Published<std::vector<KavoServiceInstance>>& services() const = 0;
    // Announces the services whose state changed, so a view can redo just their rows.
    virtual const PublishedMap<VornUUID, KavoServiceRuntimeState>& runtimeStates() const = 0;
    virtual const Published<std::optional<VornUUID>>& selectedServiceID() const = 0;
    // The service's runtime state, or a fresh one when it has none.
    virtual KavoServiceRuntimeState runtimeStateFor(const VornUUID& serviceID) const = 0;
    virtual std::optional<KavoServiceInstance> selectedService() const = 0;
    virtual KavoServiceRuntimeState selectedRuntimeState() const = 0;

    virtual void selectService(const VornUUID& serviceID, bool wakeIfNeeded) = 0;
    // The service `offset` places further among those the rail shows, wrapping around.
    virtual void selectAdjacentService(int offset) = 0;
};

}  // namespace vorn
