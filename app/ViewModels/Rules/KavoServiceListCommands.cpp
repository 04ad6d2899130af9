/*
 * Carries each change to the service list through to everything that depends on a service. The
 * list model is changed first when editing, removing or switching, and its answer decides whether
 * the pool, runtime states, feed, split view and selection follow; additions prepare the runtime
 * states first. Waking is left to the selection commands and the hibernation rules. Deleting
 * website data finishes later, in a callback that has to look the service up again.
 */
#include "app/ViewModels/Rules/KavoServiceListCommands.hpp"

#include "core/Services/KavoServiceRemoval.hpp"

namespace vorn {

KavoServiceListCommands::KavoServiceListCommands(Parts parts) : parts_(std::move(parts)) {}

void KavoServiceListCommands::appendNewServices(std::vector<KavoServiceInstance> added) {
    // The runtime states come before the list, so whoever reacts to the longer list finds them
    // ready. This also has to read the services before they are moved away.
    parts_.runtime.addFresh(added);
    parts_.serviceList.append(std::move(added));
}

void KavoServiceListCommands::adoptNewServices(std::vector<KavoServiceInstance> added) {
    std::vector<VornUUID> ids;
    // The ids are gathered before the move below takes the services.
    for (const auto& service : added) ids.push_back(service.id);
    appendNewServices(std::move(added));
    // Needs at least one service, since front() on an empty vector is undefined: addServices turns
    // an empty request away and addCustomService passes exactly one. The first service is woken
    // even when it is not pinned.
    parts_.selectionCommands.selectService(ids.front(), true);
    parts_.hibernation.wakePinned(ids);
}

void KavoServiceListCommands::addServices(const std::vector<KavoServiceTemplate>& templates) {
    if (templates.empty()) return;
    adoptNewServices(
        KavoServiceListAdditions::fromTemplates(parts_.serviceList.services.get(), templates, parts_.clock.now()));
    parts_.banners.showToast(toastCount("Added {0} service(s)", "{0} servis eklendi", templates.size()),
                             "plus.circle.fill");
}

bool KavoServiceListCommands::addCustomService(const KavoServiceTemplate& serviceTemplate,
                                               const KavoServiceListAdditions::CustomRequest& request) {
    auto service = KavoServiceListAdditions::customService(parts_.serviceList.services.get(), serviceTemplate, request,
                                                           parts_.clock.now());
    // A request that gives no service leaves the list untouched and shows no toast; the caller
    // learns of it from the result.
    if (!service) return false;
    const std::string name = service->name;
    adoptNewServices({std::move(*service)});
    parts_.banners.showToast(toastWords(name + " added", name + " eklendi"), "checkmark.circle.fill");
    return true;
}

void KavoServiceListCommands::updateService(const KavoServiceInstance& service) {
    const auto* found = parts_.serviceList.find(service.id);
    if (!found) return;
    // The old address and pin are copied now, because the change below overwrites the record they
    // are compared with.
    const std::string oldURL = found->urlString;
    const bool wasPinned = found->keepAwake;
    // The whole record is replaced, so the caller has to pass a complete service, not only the
    // edited fields.
    parts_.serviceList.change(service.id, [&](KavoServiceInstance& existing) { existing = service; });
    parts_.pool.applyUpdatedConfiguration(service);
    // A sleeping service picks the new address up when it is next woken.
    if (service.urlString != oldURL && KavoURL::parse(service.urlString) && parts_.pool.hasWebView(service.id))
        parts_.pool.loadURL(service.urlString, service.id);
    // wakePinned reads the pin from the changed list, so an edit that leaves the service unpinned
    // wakes nothing.
    if (!wasPinned) parts_.hibernation.wakePinned({service.id});
}

void KavoServiceListCommands::removeService(const VornUUID& serviceID) {
    const auto removed = parts_.serviceList.remove(serviceID);
    if (!removed) return;
    // The decision is made on the list without the removed service, so only the remaining ones are
    // weighed against it.
    clearAfterRemoval(*removed, KavoServiceRemoval::sessionDataGoes(*removed, parts_.serviceList.services.get()));
    // If the removed service was selected, the first remaining one takes its place and is woken;
    // otherwise the selection stays.
    parts_.selectionCommands.keepSelectionListed(true);
    parts_.banners.showToast(toastWords("Removed " + removed->name + " & cleared isolated session",
                                        removed->name + " kaldırıldı ve izole oturum temizlendi"),
                             "trash.fill");
}

void KavoServiceListCommands::clearAfterRemoval(const KavoServiceInstance& removed, bool sessionDataGoes) {
    parts_.runtime.forget(removed.id);
    parts_.feed.dropService(removed.id);
    // Closed only when the removed service was the second pane, so a split between other services
    // survives.
    if (parts_.splitView.secondaryServiceID.get() == removed.id) parts_.splitView.close();
    // The pool tears the web view down and deletes the website data later; the removal stands
    // whatever becomes of that.
    if (sessionDataGoes)
        parts_.pool.clearSession(removed, [] {});
    else
        parts_.pool.hibernate(removed.id);
}

void KavoServiceListCommands::clearSession(const VornUUID& serviceID) {
    const auto* found = parts_.serviceList.find(serviceID);
    if (!found) return;
    const std::string name = found->name;
    // The callback carries the id and name by value, because the list may have changed by the time
    // it runs and the pointer from find may no longer hold.
    parts_.pool.clearSession(*found, [this, weak = std::weak_ptr(lifetime_), serviceID, name] {
        if (!weak.lock()) return;
        // Removed while its data was being deleted: a removed service keeps no runtime state.
        const auto* service = parts_.serviceList.find(serviceID);
        if (!service) return;
        // Copied, since marking the reset and waking publish state before the last use of the
        // record.
        const KavoServiceInstance current = *service;
        parts_.runtime.markSessionReset(serviceID);
        // Only the selected service gets a new page at once, and after the reset is marked, so
        // that the waking state is the one that remains.
        if (parts_.selection.selectedServiceID.get() == serviceID) parts_.hibernation.wakeService(current);
        parts_.banners.showToast(toastWords("Session reset for " + name, name + " oturumu sıfırlandı"),
                                 "arrow.counterclockwise.circle.fill");
    });
}

void KavoServiceListCommands::toggleKeepAwake(const VornUUID& serviceID) {
    const auto service =
        parts_.serviceList.change(serviceID, [](KavoServiceInstance& s) { s.keepAwake = !s.keepAwake; });
    if (!service) return;
    // The list already holds the flipped switch, so this loads a service just pinned and passes
    // over one just unpinned.
    parts_.hibernation.wakePinned({serviceID});
    const std::string& name = service->name;
    if (service->keepAwake)
        parts_.banners.showToast(toastWords(name + ": Keep Awake enabled", name + ": Asla Uyutma açıldı"), "bolt.fill");
    else
        parts_.banners.showToast(toastWords(name + ": Auto-Sleep enabled", name + ": Otomatik Uyutma açıldı"),
                                 "moon.fill");
}

void KavoServiceListCommands::toggleMute(const VornUUID& serviceID) {
    // The pool is given the value after the flip, and hears nothing when the id is unknown.
    if (const auto service =
            parts_.serviceList.change(serviceID, [](KavoServiceInstance& s) { s.isMuted = !s.isMuted; }))
        parts_.pool.setMuted(service->isMuted, serviceID);
}

void KavoServiceListCommands::toggleNotifications(const VornUUID& serviceID) {
    parts_.serviceList.change(serviceID,
                              [](KavoServiceInstance& s) { s.notificationsEnabled = !s.notificationsEnabled; });
}

}  // namespace vorn
