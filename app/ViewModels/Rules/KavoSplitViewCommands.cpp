/*
 * Decides which service joins the selected one on screen and keeps the other models in step with
 * it. Toggling either closes the second pane or picks a partner and goes on through
 * openInSplitView. Opening shows the service in the split view model first and then wakes it.
 * Closing and swapping read the shown IDs before they change them.
 */
#include "app/ViewModels/Rules/KavoSplitViewCommands.hpp"

namespace vorn {

KavoSplitViewCommands::KavoSplitViewCommands(Parts parts) : parts_(std::move(parts)) {}

void KavoSplitViewCommands::warnSplitViewNeedsTwoServices() {
    parts_.banners.showToast(
        toastWords("Add at least two services to use Split View.", "Yan yana görünüm için en az iki servis ekleyin."),
        "rectangle.split.2x1", true);
}

void KavoSplitViewCommands::toggleSplitView() {
    // A collapsed split view counts as open and closes.
    if (parts_.splitView.secondaryServiceID.get()) {
        closeSplitView();
        return;
    }
    const auto& selected = parts_.selection.selectedServiceID.get();
    const auto* other = KavoSplitViewModel::firstServiceOtherThan(parts_.serviceList.services.get(), selected);
    if (!selected || !other) {
        warnSplitViewNeedsTwoServices();
        return;
    }
    // The partner differs from the selected service, so this call takes the path that shows it,
    // wakes it and marks its feed items read.
    openInSplitView(other->id);
}

void KavoSplitViewCommands::openInSplitView(const VornUUID& serviceID) {
    const auto* found = parts_.serviceList.find(serviceID);
    if (!found) return;
    if (parts_.selection.selectedServiceID.get() == serviceID) {
        // The selected service is already on screen: the first other one joins it.
        const auto* other = KavoSplitViewModel::firstServiceOtherThan(parts_.serviceList.services.get(), serviceID);
        if (!other) {
            warnSplitViewNeedsTwoServices();
            return;
        }
        // Copied, so the calls below don't lean on a pointer into the service list.
        const KavoServiceInstance partner = *other;
        parts_.splitView.showBeside(partner.id);
        parts_.sleep.wakeService(partner);
        return;
    }
    const KavoServiceInstance service = *found;
    parts_.splitView.showBeside(serviceID);
    parts_.sleep.wakeService(service);
    parts_.feed.markRead(serviceID);
}

void KavoSplitViewCommands::closeSplitView() {
    // Its idle clock starts now, as it leaves the screen.
    if (const auto id = parts_.splitView.secondaryServiceID.get())
        parts_.runtime.stampLastActive(*id, parts_.clock.now());
    parts_.splitView.close();
}

// With A selected and B beside it, B becomes the selection and A moves to the second pane. Both
// IDs are copied first, because selecting B replaces the selection that A is read from.
void KavoSplitViewCommands::swapSplitPanes() {
    const auto selected = parts_.selection.selectedServiceID.get();
    const auto secondary = parts_.splitView.secondaryServiceID.get();
    if (!selected || !secondary) return;
    // Both stay on screen, so nothing is woken, stamped or marked read.
    parts_.selectionCommands.selectShownService(*secondary);
    parts_.splitView.showBeside(*selected);
}

void KavoSplitViewCommands::reloadSecondaryPane() {
    // A second pane whose service has no web view is left as it is.
    if (const auto id = parts_.splitView.secondaryServiceID.get(); id && parts_.pool.hasWebView(*id))
        parts_.pool.reload(*id, false);
}

void KavoSplitViewCommands::setSplitRatio(double ratio) { parts_.splitView.setSplitRatio(ratio); }

}  // namespace vorn
