/*
 * Decides in one pass, from its arguments alone, whether a page's notification is delivered
 * natively. The refusals come first, so text, sound and the dock request are worked out only for a
 * notification that goes out.
 */
#include "app/ViewModels/Models/KavoNativeNotificationGate.hpp"

#include "kit/Localization/VornTextLine.hpp"

namespace vorn {

std::optional<KavoNativeNotificationGate::Delivery> KavoNativeNotificationGate::decide(
    const KavoServiceInstance& service, const std::string& title, const std::string& body, bool silent,
    const KavoSettings& settings, const Situation& situation, const std::string& hiddenPreviewBody,
    VornLanguage language) {
    if (settings.doNotDisturb || !service.notificationsEnabled) return std::nullopt;
    const bool shown = situation.selectedServiceID == service.id || situation.secondaryServiceID == service.id;
    // While the privacy lock is on, even a service selected in the active application notifies.
    if (situation.applicationActive && shown && !situation.privacyLocked) return std::nullopt;

    Delivery delivery;
    delivery.bounceDock = settings.bounceDockOnMessage && !situation.applicationActive;
    auto& notification = delivery.notification;
    // Hidden previews drop the page's title as well as its body.
    if (settings.hideNotificationPreviews) {
        notification.title = service.name;
        notification.body = hiddenPreviewBody;
    } else {
        notification.title =
            title.empty() ? service.name : VornTextLine(language).name(service.name).separator().name(title).str();
        notification.body = body;
    }
    // Muting takes the sound away, not the notification.
    notification.playsSound = !silent && !service.isMuted;
    notification.serviceID = service.id.toString();
    return delivery;
}

}  // namespace vorn
