#include "app/ViewModels/Rules/KavoFeedCommands.hpp"

#include "app/ViewModels/Models/KavoFeedItemNaming.hpp"
#include "app/ViewModels/Models/KavoNativeNotificationGate.hpp"

namespace vorn {

KavoFeedCommands::KavoFeedCommands(Parts parts) : parts_(std::move(parts)) {}

bool KavoFeedCommands::applicationIsActive() const { return parts_.appActivation && parts_.appActivation->isActive(); }

void KavoFeedCommands::receive(const std::string& title, const std::string& body, const std::optional<std::string>& tag,
                               bool silent, const VornUUID& serviceID) {
    const auto* found = parts_.serviceList.find(serviceID);
    if (!found) return;
    const KavoServiceInstance service = *found;
    const auto now = parts_.clock.now();
    // A page repeating a tag within the window updates that item and its desktop notification,
    // so the newest message shows without a flood; each message still counts.
    std::optional<VornUUID> repeated;
    if (tag && !tag->empty()) repeated = parts_.feed.repeatedItem(serviceID, *tag, now);

    KavoNotificationItem item;
    item.id = repeated.value_or(VornUUID::random());
    item.serviceID = service.id;
    item.serviceName = service.name;
    item.serviceAccentHex = service.accentHex;
    item.serviceSymbolName = service.symbolName;
    item.title = title.empty() ? service.name : title;
    item.body = body;
    item.tag = tag;
    item.timestamp = now;
    item.isRead = applicationIsActive() && parts_.selection.selectedServiceID.get() == serviceID &&
                  !parts_.privacyLock.isPrivacyLocked.get();
    parts_.feed.insert(item, parts_.settings.settings.get().maxFeedItems);

    parts_.runtime.notificationArrived(serviceID, item.timestamp, item.isRead);
    deliverNativeNotificationIfAllowed(service, item, silent);
}

void KavoFeedCommands::deliverNativeNotificationIfAllowed(const KavoServiceInstance& service,
                                                          const KavoNotificationItem& item, bool silent) {
    // Linux has no bundle condition: a missing notifier is what stops native notifications.
    if (!parts_.notifier) return;
    KavoNativeNotificationGate::Situation situation{applicationIsActive(), parts_.selection.selectedServiceID.get(),
                                                    parts_.splitView.secondaryServiceID.get(),
                                                    parts_.privacyLock.isPrivacyLocked.get()};
    auto delivery = KavoNativeNotificationGate::decide(
        service, item.title, item.body, silent, parts_.settings.settings.get(), situation,
        parts_.settings.text("New message received", "Yeni mesaj alındı"), parts_.settings.language.get());
    if (!delivery) return;
    if (delivery->bounceDock) parts_.dock.requestAttention();
    delivery->notification.replacementKey = item.id.toString();
    parts_.notifier->post(delivery->notification);
}

// By value: the item is often a reference into the feed, which marking it read replaces.
void KavoFeedCommands::jumpToNotification(KavoNotificationItem item) {
    if (parts_.windowTakesRequests.get()) {
        parts_.feed.markItemRead(item.id);
        parts_.selectionCommands.selectService(item.serviceID, true);
    }
    if (parts_.openMainWindow) parts_.openMainWindow();
}

void KavoFeedCommands::draftReplyWithAI(KavoNotificationItem item) {
    jumpToNotification(item);
    if (!parts_.windowTakesRequests.get()) return;
    // The prompt shows in the chat, and names the service as the assistant's list of services does.
    item = KavoFeedItemNaming::withCurrentServiceName(std::move(item), parts_.serviceList.services.get());
    parts_.settingsCommands.showRightPanel(KavoRightPanelMode::aiChat);
    const std::string quoted = parts_.settings.settings.get().hideNotificationPreviews ? "(preview hidden)" : item.body;
    const std::string prompt = parts_.settings.text(
        "In " + item.serviceName + ", " + item.title + " sent: \"" + quoted +
            "\". Inspect the active conversation if needed and draft a concise, polite reply into the composer "
            "without sending it.",
        item.serviceName + " üzerinde " + item.title + " şu mesajı gönderdi: \"" + quoted +
            "\". Gerekirse aktif sohbeti okuyup kibar ve kısa bir yanıt taslağı hazırla ve göndermeden mesaj "
            "kutusuna yaz.");
    auto& chat = parts_.assistant.get();
    if (chat.isRunning()) return;
    chat.runPrompt(prompt);
}

}  // namespace vorn
