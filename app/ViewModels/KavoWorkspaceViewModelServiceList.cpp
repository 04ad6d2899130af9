// Changing the service list: adding, editing, removing, ordering, resetting a service's website
// data and the per-service switches.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "core/Services/KavoServiceListOrdering.hpp"

#include <algorithm>

namespace vorn {

void KavoWorkspaceViewModel::appendNewServices(std::vector<KavoServiceInstance> added) {
    runtimeStates.modify([&](RuntimeStates& states) {
        for (const auto& service : added) states[service.id] = KavoServiceRuntimeState{};
    });
    services.modify([&](std::vector<KavoServiceInstance>& list) {
        for (auto& service : added) list.push_back(std::move(service));
    });
    persistServices();
}

void KavoWorkspaceViewModel::adoptNewServices(std::vector<KavoServiceInstance> added) {
    const VornUUID first = added.front().id;
    appendNewServices(std::move(added));
    selectService(first, true);
}

void KavoWorkspaceViewModel::addServices(const std::vector<KavoServiceTemplate>& templates) {
    if (templates.empty()) return;
    adoptNewServices(KavoServiceListAdditions::fromTemplates(services.get(), templates, clock_.now()));
    const auto n = std::to_string(templates.size());
    showToast(localizedText("Added " + n + " service(s)", n + " servis eklendi"), "plus.circle.fill");
}

bool KavoWorkspaceViewModel::addCustomService(const KavoServiceTemplate& serviceTemplate,
                                              const KavoServiceListAdditions::CustomRequest& request) {
    auto service = KavoServiceListAdditions::customService(services.get(), serviceTemplate, request, clock_.now());
    if (!service) return false;
    const std::string name = service->name;
    adoptNewServices({std::move(*service)});
    showToast(localizedText(name + " added", name + " eklendi"), "checkmark.circle.fill");
    return true;
}

void KavoWorkspaceViewModel::updateService(const KavoServiceInstance& service) {
    const auto* found = findService(service.id);
    if (!found) return;
    const std::string oldURL = found->urlString;
    changeService(service.id, [&](KavoServiceInstance& existing) { existing = service; });
    webPool_->applyUpdatedConfiguration(service);
    syncBadgeSummaries();
    // A sleeping service picks the new address up when it is next woken.
    if (service.urlString != oldURL && KavoURL::parse(service.urlString) && webPool_->hasWebView(service.id))
        webPool_->loadURL(service.urlString, service.id);
}

void KavoWorkspaceViewModel::removeService(const VornUUID& serviceID) {
    const auto* found = findService(serviceID);
    if (!found) return;
    const KavoServiceInstance removed = *found;
    services.modify([&](std::vector<KavoServiceInstance>& list) {
        std::erase_if(list, [&](const KavoServiceInstance& service) { return service.id == serviceID; });
    });
    runtimeStates.modify([&](RuntimeStates& states) { states.erase(serviceID); });
    notificationFeed.modify([&](std::vector<KavoNotificationItem>& feed) {
        std::erase_if(feed, [&](const KavoNotificationItem& item) { return item.serviceID == serviceID; });
    });
    if (feedFilterServiceID.get() == serviceID) feedFilterServiceID.set(std::nullopt);
    if (selectedServiceID.get() == serviceID) {
        // The remembered last selection stays as it is; the next start falls back on its own.
        const auto& remaining = services.get();
        selectedServiceID.set(remaining.empty() ? std::nullopt : std::optional(remaining.front().id));
        if (auto selected = selectedService()) wakeService(*selected);
    }
    if (secondaryServiceID.get() == serviceID) secondaryServiceID.set(std::nullopt);
    unreadSources_.forget(serviceID);
    persistServices();
    persistFeed();
    syncBadgeSummaries();
    // The pool tears the web view down and deletes the website data later; the removal stands
    // whatever becomes of that.
    webPool_->clearSession(removed, [] {});
    showToast(localizedText("Removed " + removed.name + " & cleared isolated session",
                            removed.name + " kaldırıldı ve izole oturum temizlendi"),
              "trash.fill");
}

void KavoWorkspaceViewModel::reorderService(const VornUUID& draggedID, const VornUUID& targetID) {
    auto reordered = KavoServiceListOrdering::reordered(services.get(), draggedID, targetID);
    if (!reordered) return;
    services.set(std::move(*reordered));
    persistServices();
    syncBadgeSummaries();
}

void KavoWorkspaceViewModel::moveService(const VornUUID& serviceID, int direction) {
    auto moved = KavoServiceListOrdering::moved(services.get(), serviceID, direction);
    if (!moved) return;
    services.set(std::move(*moved));
    persistServices();
}

void KavoWorkspaceViewModel::clearSession(const VornUUID& serviceID) {
    const auto* found = findService(serviceID);
    if (!found) return;
    const std::string name = found->name;
    webPool_->clearSession(*found, [this, weak = std::weak_ptr(lifetime_), serviceID, name] {
        if (!weak.lock()) return;
        // Removed while its data was being deleted: a removed service keeps no runtime state.
        const auto* service = findService(serviceID);
        if (!service) return;
        const KavoServiceInstance current = *service;
        KavoServiceRuntimeState fresh;
        fresh.lifecycle = KavoServiceLifecycle::sleeping;
        storeState(serviceID, fresh);
        if (selectedServiceID.get() == serviceID) wakeService(current);
        showToast(localizedText("Session reset for " + name, name + " oturumu sıfırlandı"),
                  "arrow.counterclockwise.circle.fill");
    });
}

std::optional<KavoServiceInstance> KavoWorkspaceViewModel::changeService(
    const VornUUID& serviceID, const std::function<void(KavoServiceInstance&)>& change) {
    if (!findService(serviceID)) return std::nullopt;
    std::optional<KavoServiceInstance> changed;
    services.modify([&](std::vector<KavoServiceInstance>& list) {
        for (auto& service : list) {
            if (service.id != serviceID) continue;
            change(service);
            changed = service;
        }
    });
    persistServices();
    return changed;
}

void KavoWorkspaceViewModel::toggleKeepAwake(const VornUUID& serviceID) {
    const auto service = changeService(serviceID, [](KavoServiceInstance& s) { s.keepAwake = !s.keepAwake; });
    if (!service) return;
    const std::string& name = service->name;
    if (service->keepAwake)
        showToast(localizedText(name + ": Keep Awake enabled", name + ": Asla Uyutma açıldı"), "bolt.fill");
    else
        showToast(localizedText(name + ": Auto-Sleep enabled", name + ": Otomatik Uyutma açıldı"), "moon.fill");
}

void KavoWorkspaceViewModel::toggleMute(const VornUUID& serviceID) {
    if (const auto service = changeService(serviceID, [](KavoServiceInstance& s) { s.isMuted = !s.isMuted; }))
        webPool_->setMuted(service->isMuted, serviceID);
}

void KavoWorkspaceViewModel::toggleNotifications(const VornUUID& serviceID) {
    changeService(serviceID, [](KavoServiceInstance& s) { s.notificationsEnabled = !s.notificationsEnabled; });
}

}  // namespace vorn
