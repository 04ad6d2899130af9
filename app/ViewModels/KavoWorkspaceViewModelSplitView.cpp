// Split view: which service goes into the second pane, opening, closing and swapping the panes.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include <algorithm>

namespace vorn {
namespace {

// The first service in list order that is not `id`.
const KavoServiceInstance* firstServiceOtherThan(const std::vector<KavoServiceInstance>& list,
                                                 const std::optional<VornUUID>& id) {
    const auto other =
        std::find_if(list.begin(), list.end(), [&](const KavoServiceInstance& service) { return service.id != id; });
    return other == list.end() ? nullptr : &*other;
}

}  // namespace

std::optional<KavoServiceInstance> KavoWorkspaceViewModel::secondaryService() const {
    const auto& id = secondaryServiceID.get();
    // Naming the selected service, it has nothing to show: split view is collapsed.
    if (!id || id == selectedServiceID.get()) return std::nullopt;
    const auto* service = findService(*id);
    return service ? std::optional(*service) : std::nullopt;
}

void KavoWorkspaceViewModel::warnSplitViewNeedsTwoServices() {
    showToast(localizedText("Add at least two services to use Split View.",
                            "Yan yana görünüm için en az iki servis ekleyin."),
              "rectangle.split.2x1", true);
}

void KavoWorkspaceViewModel::toggleSplitView() {
    // A collapsed split view counts as open and closes.
    if (secondaryServiceID.get()) {
        closeSplitView();
        return;
    }
    const auto& selected = selectedServiceID.get();
    const auto* other = firstServiceOtherThan(services.get(), selected);
    if (!selected || !other) {
        warnSplitViewNeedsTwoServices();
        return;
    }
    openInSplitView(other->id);
}

void KavoWorkspaceViewModel::openInSplitView(const VornUUID& serviceID) {
    const auto* found = findService(serviceID);
    if (!found) return;
    if (selectedServiceID.get() == serviceID) {
        // The selected service is already on screen: the first other one joins it.
        const auto* other = firstServiceOtherThan(services.get(), serviceID);
        if (!other) {
            warnSplitViewNeedsTwoServices();
            return;
        }
        const KavoServiceInstance partner = *other;
        secondaryServiceID.set(partner.id);
        wakeService(partner);
        return;
    }
    const KavoServiceInstance service = *found;
    secondaryServiceID.set(serviceID);
    wakeService(service);
    markFeedRead(serviceID);
}

void KavoWorkspaceViewModel::closeSplitView() {
    // Its idle clock starts now, as it leaves the screen.
    if (const auto id = secondaryServiceID.get(); id && runtimeStates.get().count(*id)) {
        auto state = stateOf(*id);
        state.lastActiveAt = clock_.now();
        storeState(*id, state);
    }
    secondaryServiceID.set(std::nullopt);
}

void KavoWorkspaceViewModel::swapSplitPanes() {
    const auto selected = selectedServiceID.get();
    const auto secondary = secondaryServiceID.get();
    if (!selected || !secondary) return;
    // Both stay on screen, so nothing is woken, stamped or marked read.
    selectedServiceID.set(secondary);
    secondaryServiceID.set(selected);
    settings.modify([&](KavoSettings& s) { s.lastSelectedServiceID = secondary; });
    persistSettings();
}

}  // namespace vorn
