// Page notifications: the unified feed, the made-up unread counts, native notifications, the
// feed's views and actions, and the sidebar's workspace groups.
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"

#include "app/ViewModels/KavoNativeNotificationGate.hpp"
#include "app/ViewModels/KavoNotificationFeedRules.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"
#include "core/Services/KavoUnreadTitleParser.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <chrono>
#include <set>

namespace vorn {

void KavoWorkspaceViewModel::webPoolDidReceiveWebNotification(KavoWebViewPoolInterface&, const std::string& title,
                                                              const std::string& body,
                                                              const std::optional<std::string>& tag, bool silent,
                                                              const VornUUID& serviceID) {
    const auto* found = findService(serviceID);
    if (!found) return;
    const KavoServiceInstance service = *found;
    const auto now = clock_.now();
    if (tag && !tag->empty() && KavoNotificationFeedRules::isRepeat(notificationFeed.get(), serviceID, *tag, now))
        return;

    KavoNotificationItem item;
    item.id = VornUUID::random();
    item.serviceID = service.id;
    item.serviceName = service.name;
    item.serviceAccentHex = service.accentHex;
    item.serviceSymbolName = service.symbolName;
    item.title = title.empty() ? service.name : title;
    item.body = body;
    item.tag = tag;
    item.timestamp = now;
    item.isRead = applicationIsActive() && selectedServiceID.get() == serviceID && !isPrivacyLocked.get();

    notificationFeed.modify([&](std::vector<KavoNotificationItem>& feed) {
        KavoNotificationFeedRules::insertNewest(feed, item, settings.get().maxFeedItems);
    });
    persistFeed();

    auto state = stateOf(serviceID);
    state.lastNotificationAt = item.timestamp;
    if (item.isRead || KavoUnreadTitleParser::parse(state.pageTitle).count >= 1) {
        storeState(serviceID, state);
    } else {
        state.unreadCount = unreadSources_.notificationCounted(serviceID);
        storeState(serviceID, state);
        syncBadgeSummaries();
    }
    deliverNativeNotificationIfAllowed(service, item.title, body, silent);
}

void KavoWorkspaceViewModel::deliverNativeNotificationIfAllowed(const KavoServiceInstance& service,
                                                                const std::string& title, const std::string& body,
                                                                bool silent) {
    // Linux has no bundle condition: a missing notifier is what stops native notifications.
    if (!notifier_) return;
    KavoNativeNotificationGate::Situation situation{applicationIsActive(), selectedServiceID.get(),
                                                    secondaryServiceID.get(), isPrivacyLocked.get()};
    auto delivery = KavoNativeNotificationGate::decide(service, title, body, silent, settings.get(), situation,
                                                       localizedText("New message received", "Yeni mesaj alındı"));
    if (!delivery) return;
    if (delivery->bounceDock) dockBadgeRenderer_->requestAttention();
    notifier_->post(delivery->notification);
}

std::vector<std::string> KavoWorkspaceViewModel::availableWorkspaceGroups() const {
    std::vector<std::string> groups;
    std::set<std::string> seen;
    for (const auto& service : services.get()) {
        const std::string group(UnicodeText::trimmed(service.workspaceGroup));
        if (group.empty() || !seen.insert(UnicodeText::lowercased(group)).second) continue;
        groups.push_back(group);
    }
    return groups;
}

std::vector<KavoServiceInstance> KavoWorkspaceViewModel::visibleSidebarServices() const {
    const auto& group = selectedWorkspaceGroup.get();
    if (!group || group->empty()) return services.get();
    std::vector<KavoServiceInstance> visible;
    for (const auto& service : services.get())
        if (UnicodeText::equalsIgnoringCase(service.workspaceGroup, *group)) visible.push_back(service);
    return visible;
}

std::int64_t KavoWorkspaceViewModel::unreadFeedCount() const {
    return KavoNotificationFeedRules::unreadCount(notificationFeed.get());
}

std::vector<KavoNotificationItem> KavoWorkspaceViewModel::filteredFeedItems() const {
    return KavoNotificationFeedRules::filtered(notificationFeed.get(), feedSearchQuery.get(), feedUnreadOnly.get(),
                                               feedFilterServiceID.get());
}

void KavoWorkspaceViewModel::markFeedRead(const VornUUID& serviceID) {
    auto feed = notificationFeed.get();
    if (!KavoNotificationFeedRules::markRead(
            feed, [&](const KavoNotificationItem& item) { return item.serviceID == serviceID; }))
        return;
    notificationFeed.set(std::move(feed));
    persistFeed();
}

void KavoWorkspaceViewModel::markAllFeedRead() {
    auto feed = notificationFeed.get();
    if (!KavoNotificationFeedRules::markRead(feed, [](const KavoNotificationItem&) { return true; })) return;
    notificationFeed.set(std::move(feed));
    persistFeed();
}

void KavoWorkspaceViewModel::jumpToNotification(const KavoNotificationItem& item) {
    auto feed = notificationFeed.get();
    auto found =
        std::find_if(feed.begin(), feed.end(), [&](const KavoNotificationItem& entry) { return entry.id == item.id; });
    if (found != feed.end()) {
        found->isRead = true;
        notificationFeed.set(std::move(feed));
        persistFeed();
    }
    selectService(item.serviceID, true);
    if (onOpenMainWindowRequested) onOpenMainWindowRequested();
}

void KavoWorkspaceViewModel::draftReplyWithAI(const KavoNotificationItem& item) {
    jumpToNotification(item);
    settings.modify([](KavoSettings& s) { s.showUnifiedFeedDrawer = true; });
    settings.modify([](KavoSettings& s) { s.rightPanelMode = KavoRightPanelMode::aiChat; });
    persistSettings();
    const std::string quoted = settings.get().hideNotificationPreviews ? "(preview hidden)" : item.body;
    const std::string prompt = localizedText(
        "In " + item.serviceName + ", " + item.title + " sent: \"" + quoted +
            "\". Inspect the active conversation if needed and draft a concise, polite reply into the composer "
            "without sending it.",
        item.serviceName + " üzerinde " + item.title + " şu mesajı gönderdi: \"" + quoted +
            "\". Gerekirse aktif sohbeti okuyup kibar ve kısa bir yanıt taslağı hazırla ve göndermeden mesaj "
            "kutusuna yaz.");
    auto& chat = aiChatViewModel();
    if (chat.isRunning()) return;
    chat.runPrompt(prompt);
}

void KavoWorkspaceViewModel::persistFeed() { store_->saveNotificationFeed(notificationFeed.get()); }

void KavoWorkspaceViewModel::previewColoredDockBadgesTemporarily() {
    dockPreviewTask_.cancel();
    std::vector<KavoDockBadgeItem> badges;
    const auto& list = services.get();
    if (list.size() < 2) {
        badges = {{std::nullopt, "WhatsApp", "2", 0x25D366, 2, false, false},
                  {std::nullopt, "Telegram", "1", 0x2AABEE, 1, false, false},
                  {std::nullopt, "Messenger", "3", 0x8B5CF6, 3, false, false}};
    } else {
        for (size_t i = 0; i < list.size() && i < 3; ++i) {
            const auto count = static_cast<std::int64_t>(i + 1);
            badges.push_back({list[i].id, list[i].name, std::to_string(count), list[i].accentHex, count, false, false});
        }
    }
    std::int64_t total = 0;
    for (const auto& badge : badges) total += badge.count;
    dockBadgeRenderer_->apply(KavoDockBadgePlan{badges, total, false, false, settings.get().coloredDockBadges});
    showToast(localizedText("Showing live dock badge preview for 4 seconds…",
                            "Dock üzerinde 4 saniyelik renkli rozet önizlemesi gösteriliyor…"),
              "app.badge.fill");
    dockPreviewTask_ = scheduler_.after(std::chrono::seconds(4), [this] { syncBadgeSummaries(); });
}

}  // namespace vorn
