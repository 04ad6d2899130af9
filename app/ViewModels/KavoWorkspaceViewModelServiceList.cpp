// Changing the service list: adding, editing, removing, ordering, resetting a service's website
// data and the per-service switches.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

namespace vorn {

// The runtime state is created before the services enter the list, so whatever reacts to the
// longer list finds their state in place. It must also come first because append takes the vector
// over.
void KavoWorkspaceViewModel::appendNewServices(std::vector<KavoServiceInstance> added) {
    runtime_.addFresh(added);
    serviceList_.append(std::move(added));
}

// The vector must not be empty, as front() is called unchecked. The first id is copied out before
// the move, which leaves nothing reliable to read it from.
void KavoWorkspaceViewModel::adoptNewServices(std::vector<KavoServiceInstance> added) {
    const VornUUID first = added.front().id;
    appendNewServices(std::move(added));
    selectService(first, true);
}

void KavoWorkspaceViewModel::addServices(const std::vector<KavoServiceTemplate>& templates) {
    // Also keeps the rule of adoptNewServices that there is at least one service.
    if (templates.empty()) return;
    adoptNewServices(KavoServiceListAdditions::fromTemplates(serviceList_.services.get(), templates, clock_.now()));
    showToast(toastCount("Added {0} service(s)", "{0} servis eklendi", templates.size()), "plus.circle.fill");
}

// Returns false, with the list, the selection and the toast untouched, when no service can be made
// from the request.
bool KavoWorkspaceViewModel::addCustomService(const KavoServiceTemplate& serviceTemplate,
                                              const KavoServiceListAdditions::CustomRequest& request) {
    auto service =
        KavoServiceListAdditions::customService(serviceList_.services.get(), serviceTemplate, request, clock_.now());
    if (!service) return false;
    // Copied because the service is moved away before the toast is worded.
    const std::string name = service->name;
    adoptNewServices({std::move(*service)});
    showToast(toastWords(name + " added", name + " eklendi"), "checkmark.circle.fill");
    return true;
}

void KavoWorkspaceViewModel::updateService(const KavoServiceInstance& service) {
    const auto* found = serviceList_.find(service.id);
    if (!found) return;
    // Taken before the change below overwrites the entry that found points to; afterwards old and
    // new address could not be told apart.
    const std::string oldURL = found->urlString;
    serviceList_.change(service.id, [&](KavoServiceInstance& existing) { existing = service; });
    // The new configuration goes to the pool before a new address is loaded, so that the load
    // happens under it.
    webPool_->applyUpdatedConfiguration(service);
    badges_.sync();
    // A sleeping service picks the new address up when it is next woken.
    if (service.urlString != oldURL && KavoURL::parse(service.urlString) && webPool_->hasWebView(service.id))
        webPool_->loadURL(service.urlString, service.id);
}

void KavoWorkspaceViewModel::removeService(const VornUUID& serviceID) {
    // Returns the removed record, which the session clearing and the toast still need once the
    // list no longer has it.
    const auto removed = serviceList_.remove(serviceID);
    if (!removed) return;
    runtime_.forget(serviceID);
    feed_.dropService(serviceID);
    // Runs after the removal, so the removed service cannot be picked again. If the list is now
    // empty, selectedService gives nothing and there is nothing to wake.
    if (selection_.selectedServiceID.get() == serviceID) {
        // The remembered last selection stays as it is; the next start falls back on its own.
        selection_.selectFirstOf(serviceList_.services.get());
        if (auto selected = selectedService()) hibernation_.wakeService(*selected);
    }
    // The second pane is closed too if it showed this service, so that it does not point at an id
    // the list no longer has.
    if (splitView_.secondaryServiceID.get() == serviceID) splitView_.close();
    badges_.sync();
    // The pool tears the web view down and deletes the website data later; the removal stands
    // whatever becomes of that.
    webPool_->clearSession(*removed, [] {});
    showToast(toastWords("Removed " + removed->name + " & cleared isolated session",
                         removed->name + " kaldırıldı ve izole oturum temizlendi"),
              "trash.fill");
}

void KavoWorkspaceViewModel::reorderService(const VornUUID& draggedID, const VornUUID& targetID) {
    // The badges are synced only if the reordering took place.
    if (serviceList_.reorder(draggedID, targetID)) badges_.sync();
}

void KavoWorkspaceViewModel::moveService(const VornUUID& serviceID, int direction) {
    serviceList_.move(serviceID, direction);
}

// The reset finishes in a callback, and much can change before it runs: the view model may be
// gone, or the service removed or edited. The callback therefore captures the id and name by value
// and looks the service up again instead of keeping found.
void KavoWorkspaceViewModel::clearSession(const VornUUID& serviceID) {
    const auto* found = serviceList_.find(serviceID);
    if (!found) return;
    const std::string name = found->name;
    webPool_->clearSession(*found, [this, weak = std::weak_ptr(lifetime_), serviceID, name] {
        // The weak pointer to lifetime_ tells whether the view model still exists, so this test
        // must stay ahead of any use of a member.
        if (!weak.lock()) return;
        // Removed while its data was being deleted: a removed service keeps no runtime state.
        const auto* service = serviceList_.find(serviceID);
        if (!service) return;
        const KavoServiceInstance current = *service;
        // Runs before the wake, so that waking starts from the reset state. A service that is not
        // selected is not woken here.
        runtime_.markSessionReset(serviceID);
        if (selection_.selectedServiceID.get() == serviceID) hibernation_.wakeService(current);
        showToast(toastWords("Session reset for " + name, name + " oturumu sıfırlandı"),
                  "arrow.counterclockwise.circle.fill");
    });
}

// The change returns the service as it is after the switch, so the toast is chosen from the new
// value. An unknown id returns nothing and shows no toast.
void KavoWorkspaceViewModel::toggleKeepAwake(const VornUUID& serviceID) {
    const auto service = serviceList_.change(serviceID, [](KavoServiceInstance& s) { s.keepAwake = !s.keepAwake; });
    if (!service) return;
    const std::string& name = service->name;
    if (service->keepAwake)
        showToast(toastWords(name + ": Keep Awake enabled", name + ": Asla Uyutma açıldı"), "bolt.fill");
    else
        showToast(toastWords(name + ": Auto-Sleep enabled", name + ": Otomatik Uyutma açıldı"), "moon.fill");
}

// The page gets the stored value rather than a flip of its own, so list and page cannot drift
// apart.
void KavoWorkspaceViewModel::toggleMute(const VornUUID& serviceID) {
    if (const auto service = serviceList_.change(serviceID, [](KavoServiceInstance& s) { s.isMuted = !s.isMuted; }))
        webPool_->setMuted(service->isMuted, serviceID);
}

// Stores the flag and does nothing more: each arriving notification is passed on with the service
// record as the list then has it.
void KavoWorkspaceViewModel::toggleNotifications(const VornUUID& serviceID) {
    serviceList_.change(serviceID, [](KavoServiceInstance& s) { s.notificationsEnabled = !s.notificationsEnabled; });
}

}  // namespace vorn
