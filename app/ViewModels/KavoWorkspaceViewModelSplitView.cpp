// Split view: which service goes into the second pane, opening, closing and swapping the panes.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

namespace vorn {

std::optional<KavoServiceInstance> KavoWorkspaceViewModel::secondaryService() const {
    return splitView_.secondaryService(serviceList_.services.get(), selection_.selectedServiceID.get());
}

void KavoWorkspaceViewModel::warnSplitViewNeedsTwoServices() {
    showToast(
        toastWords("Add at least two services to use Split View.", "Yan yana görünüm için en az iki servis ekleyin."),
        "rectangle.split.2x1", true);
}

void KavoWorkspaceViewModel::toggleSplitView() {
    // A collapsed split view counts as open and closes.
    if (splitView_.secondaryServiceID.get()) {
        closeSplitView();
        return;
    }
    const auto& selected = selection_.selectedServiceID.get();
    const auto* other = KavoSplitViewModel::firstServiceOtherThan(serviceList_.services.get(), selected);
    if (!selected || !other) {
        warnSplitViewNeedsTwoServices();
        return;
    }
    openInSplitView(other->id);
}

void KavoWorkspaceViewModel::openInSplitView(const VornUUID& serviceID) {
    const auto* found = serviceList_.find(serviceID);
    if (!found) return;
    if (selection_.selectedServiceID.get() == serviceID) {
        // The selected service is already on screen: the first other one joins it.
        const auto* other = KavoSplitViewModel::firstServiceOtherThan(serviceList_.services.get(), serviceID);
        if (!other) {
            warnSplitViewNeedsTwoServices();
            return;
        }
        const KavoServiceInstance partner = *other;
        splitView_.showBeside(partner.id);
        wakeService(partner);
        return;
    }
    const KavoServiceInstance service = *found;
    splitView_.showBeside(serviceID);
    wakeService(service);
    markFeedRead(serviceID);
}

void KavoWorkspaceViewModel::closeSplitView() {
    // Its idle clock starts now, as it leaves the screen.
    if (const auto id = splitView_.secondaryServiceID.get()) runtime_.stampLastActive(*id, clock_.now());
    splitView_.close();
}

void KavoWorkspaceViewModel::swapSplitPanes() {
    const auto selected = selection_.selectedServiceID.get();
    const auto secondary = splitView_.secondaryServiceID.get();
    if (!selected || !secondary) return;
    // Both stay on screen, so nothing is woken, stamped or marked read.
    selection_.select(*secondary);
    splitView_.showBeside(*selected);
    settings_.change([&](KavoSettings& s) { s.lastSelectedServiceID = secondary; });
}

void KavoWorkspaceViewModel::reloadSecondaryPane() {
    if (const auto id = splitView_.secondaryServiceID.get(); id && webPool_->hasWebView(*id))
        webPool_->reload(*id, false);
}

void KavoWorkspaceViewModel::setSplitRatio(double ratio) { splitView_.setSplitRatio(ratio); }

}  // namespace vorn
