#include "app/ViewModels/Models/KavoSplitViewModel.hpp"

#include <algorithm>

namespace vorn {

KavoSplitViewModel::KavoSplitViewModel(Parts parts) : serviceList_(parts.serviceList), selection_(parts.selection) {}

void KavoSplitViewModel::showBeside(const VornUUID& serviceID) { secondaryServiceID.set(serviceID); }

void KavoSplitViewModel::close() { secondaryServiceID.set(std::nullopt); }

void KavoSplitViewModel::setSplitRatio(double ratio) { splitRatio.set(ratio); }

std::optional<KavoServiceInstance> KavoSplitViewModel::secondaryService() const {
    const auto& id = secondaryServiceID.get();
    // Naming the selected service, it has nothing to show: split view is collapsed.
    if (!id || id == selection_.selectedServiceID.get()) return std::nullopt;
    const auto* service = serviceList_.find(*id);
    return service ? std::optional(*service) : std::nullopt;
}

const KavoServiceInstance* KavoSplitViewModel::firstServiceOtherThan(const std::vector<KavoServiceInstance>& services,
                                                                     const std::optional<VornUUID>& id) {
    const auto other = std::find_if(services.begin(), services.end(),
                                    [&](const KavoServiceInstance& service) { return service.id != id; });
    return other == services.end() ? nullptr : &*other;
}

}  // namespace vorn
