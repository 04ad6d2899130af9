// Page notifications: the unified feed, the made-up unread counts, native notifications, the
// feed's views and actions.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "app/ViewModels/KavoNativeNotificationGate.hpp"

namespace vorn {

// Turns one page notification into a feed item, a count and possibly a desktop notification. An id
// that is no longer in the service list ends it at once, before the feed or the counts are
// touched.
void KavoWorkspaceViewModel::receiveWebNotification(const std::string& title, const std::string& body,
                                                    const std::optional<std::string>& tag, bool silent,
                                                    const VornUUID& serviceID) {
    const auto* found = serviceList_.find(serviceID);
    if (!found) return;
    // A copy, so the steps below do not depend on the list entry staying where it is.
    const KavoServiceInstance service = *found;
    const auto now = clock_.now();
    // A page repeating a tag within the window updates that item and its desktop notification,
    // so the newest message shows without a flood; each message still counts.
    std::optional<VornUUID> repeated;
    // An empty tag is treated like no tag; otherwise unrelated messages with empty tags could be
    // taken for repeats of each other.
    if (tag && !tag->empty()) repeated = feed_.repeatedItem(serviceID, *tag, now);

    KavoNotificationItem item;
    // A repeat takes over the id of the item it updates. That id also becomes the desktop
    // notification's replacement key, so a new id here would break the link to both.
    item.id = repeated.value_or(VornUUID::random());
    item.serviceID = service.id;
    item.serviceName = service.name;
    item.serviceAccentHex = service.accentHex;
    item.serviceSymbolName = service.symbolName;
    item.title = title.empty() ? service.name : title;
    item.body = body;
    item.tag = tag;
    item.timestamp = now;
    // All three conditions must hold for an item to arrive read. A message for the service in the
    // second split pane arrives unread, and so does one for the selected service while the privacy
    // lock is on.
    item.isRead =
        applicationIsActive() && selection_.selectedServiceID.get() == serviceID && !privacyLock_.isPrivacyLocked.get();
    // The limit is read at each arrival, so a changed maxFeedItems applies from the next message
    // on.
    feed_.insert(item, settings_.settings.get().maxFeedItems);

    if (runtime_.notificationArrived(serviceID, item.timestamp, item.isRead)) badges_.sync();
    deliverNativeNotificationIfAllowed(service, item, silent);
}

// The gate decides from the service, the settings and what is on screen, and an empty result means
// nothing is posted. The feed item already exists by then, so a refusal here does not lose the
// message.
void KavoWorkspaceViewModel::deliverNativeNotificationIfAllowed(const KavoServiceInstance& service,
                                                                const KavoNotificationItem& item, bool silent) {
    // Linux has no bundle condition: a missing notifier is what stops native notifications.
    if (!notifier_) return;
    // Unlike the read flag, this also carries the second pane's service, so the gate can tell both
    // visible services apart from the rest.
    KavoNativeNotificationGate::Situation situation{applicationIsActive(), selection_.selectedServiceID.get(),
                                                    splitView_.secondaryServiceID.get(),
                                                    privacyLock_.isPrivacyLocked.get()};
    auto delivery =
        KavoNativeNotificationGate::decide(service, item.title, item.body, silent, settings_.settings.get(), situation,
                                           localizedText("New message received", "Yeni mesaj alındı"));
    if (!delivery) return;
    if (delivery->bounceDock) dockBadgeRenderer_->requestAttention();
    // The key must be set before posting. It is the feed item's id, so a repeated tag posts under
    // the same key as the message before it.
    delivery->notification.replacementKey = item.id.toString();
    notifier_->post(delivery->notification);
}

std::int64_t KavoWorkspaceViewModel::unreadFeedCount() const { return feed_.unreadCount(); }

std::vector<KavoNotificationItem> KavoWorkspaceViewModel::filteredFeedItems() const { return feed_.filteredItems(); }

void KavoWorkspaceViewModel::filterFeedByService(std::optional<VornUUID> serviceID) {
    feed_.filterByService(serviceID);
}

void KavoWorkspaceViewModel::setFeedUnreadOnly(bool unreadOnly) { feed_.setUnreadOnly(unreadOnly); }

void KavoWorkspaceViewModel::setFeedSearchQuery(std::string query) { feed_.setSearchQuery(std::move(query)); }

void KavoWorkspaceViewModel::markFeedRead(const VornUUID& serviceID) { feed_.markRead(serviceID); }

void KavoWorkspaceViewModel::markAllFeedRead() { feed_.markAllRead(); }

void KavoWorkspaceViewModel::clearFeed() { feed_.clear(); }

// By value: the item is often a reference into the feed, which marking it read replaces.
void KavoWorkspaceViewModel::jumpToNotification(KavoNotificationItem item) {
    // Marks this one item by its id first; selectService then marks the service's feed read as
    // well and wakes its page. The window is asked for last, when the selection is already in
    // place.
    feed_.markItemRead(item.id);
    selectService(item.serviceID, true);
    if (reports_.onOpenMainWindowRequested) reports_.onOpenMainWindowRequested();
}

// Jumps first, because the prompt speaks of the active conversation and the item's service has to
// be the selected one by then.
void KavoWorkspaceViewModel::draftReplyWithAI(KavoNotificationItem item) {
    jumpToNotification(item);
    settings_.change([](KavoSettings& s) {
        s.showUnifiedFeedDrawer = true;
        s.rightPanelMode = KavoRightPanelMode::aiChat;
    });
    // With previews hidden, the placeholder stands in for the body in the prompt; the service name
    // and the title are still part of it.
    const std::string quoted = settings_.settings.get().hideNotificationPreviews ? "(preview hidden)" : item.body;
    const std::string prompt = localizedText(
        "In " + item.serviceName + ", " + item.title + " sent: \"" + quoted +
            "\". Inspect the active conversation if needed and draft a concise, polite reply into the composer "
            "without sending it.",
        item.serviceName + " üzerinde " + item.title + " şu mesajı gönderdi: \"" + quoted +
            "\". Gerekirse aktif sohbeti okuyup kibar ve kısa bir yanıt taslağı hazırla ve göndermeden mesaj "
            "kutusuna yaz.");
    auto& chat = aiChatViewModel();
    // A running chat is not interrupted: the jump and the opened panel stay, but this prompt is
    // dropped rather than queued.
    if (chat.isRunning()) return;
    chat.runPrompt(prompt);
}

}  // namespace vorn
