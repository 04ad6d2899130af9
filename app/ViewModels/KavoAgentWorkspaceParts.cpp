/*
 * Answers the agent side's reads and carries out its requests by forwarding each call to the
 * workspace part that holds the state or does the work. These methods cache nothing, so two reads
 * in a row can differ if the workspace changed between them. The referenced parts must outlive
 * this object.
 */
#include "app/ViewModels/KavoAgentWorkspaceParts.hpp"

namespace vorn {

const std::vector<KavoServiceInstance>& KavoAgentWorkspaceParts::currentServices() const {
    // Handed out by reference, so a caller copies what it must keep across a later change of the
    // list.
    return parts_.listing.serviceList.services.get();
}

KavoServiceRuntimeState KavoAgentWorkspaceParts::runtimeStateFor(const VornUUID& serviceID) const {
    return parts_.listing.runtime.stateOf(serviceID);
}

std::optional<VornUUID> KavoAgentWorkspaceParts::currentSelectedServiceID() const {
    // Returned by value, so an id already read does not follow a later selection.
    return parts_.listing.selection.selectedServiceID.get();
}

const KavoSettings& KavoAgentWorkspaceParts::currentSettings() const { return parts_.listing.settings.settings.get(); }

const std::vector<KavoNotificationItem>& KavoAgentWorkspaceParts::currentNotificationFeed() const {
    return parts_.feed.notificationFeed.get();
}

long long KavoAgentWorkspaceParts::totalUnreadCount() const { return parts_.badges.totalUnreadCount(); }

int KavoAgentWorkspaceParts::residentServiceCount() const { return parts_.sleep.residentServiceCount(); }

std::string KavoAgentWorkspaceParts::localizedText(std::string_view english, std::string_view turkish) const {
    return parts_.listing.settings.text(english, turkish);
}

void KavoAgentWorkspaceParts::selectService(const VornUUID& serviceID, bool wakeIfNeeded) {
    parts_.listing.choosing.selectService(serviceID, wakeIfNeeded);
}

// Takes the whole record rather than an id, so the caller finds the service first, for example in
// currentServices().
void KavoAgentWorkspaceParts::wakeService(const KavoServiceInstance& service) { parts_.sleep.wakeService(service); }

void KavoAgentWorkspaceParts::requestHumanAttention(const std::string& serviceName, const std::string& reason,
                                                    const std::string& sourceAgent) {
    parts_.banners.requestHumanAttention(serviceName, reason, sourceAgent);
}

}  // namespace vorn
