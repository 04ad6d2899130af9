/*
 * Works out the texts and states of the popover from the feed, the services and their runtime
 * states. The functions are static, keep nothing between calls and do not call one another, so
 * they can be used in any order. Wording goes through the localisation helpers, and the unread
 * pill follows the sidebar's rules.
 */
#include "app/ViewState/KavoMenuBarPopoverPresentation.hpp"

#include "app/ViewModels/Models/KavoFeedItemNaming.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"

#include <algorithm>

namespace vorn {

std::vector<KavoNotificationItem> KavoMenuBarPopoverPresentation::recentAlerts(
    const std::vector<KavoNotificationItem>& feed, const std::vector<KavoServiceInstance>& services) {
    std::vector<KavoNotificationItem> recent;
    // Nothing is sorted here, so the result is the newest only if the feed has its newest entry
    // first. A feed of six gives entries 0 to 3, an empty one gives none.
    for (std::size_t i = 0; i < std::min(feed.size(), recentAlertLimit); ++i)
        recent.push_back(KavoFeedItemNaming::withCurrentServiceName(feed[i], services));
    return recent;
}

KavoMenuBarPopoverPresentation::ServiceRow KavoMenuBarPopoverPresentation::serviceRow(
    const KavoServiceInstance& service, const std::map<VornUUID, KavoServiceRuntimeState>& runtimeStates,
    bool coloredBadges, VornLanguage language) {
    const auto found = runtimeStates.find(service.id);
    // A missing entry is replaced by a default state, so the rest of the row needs no special
    // case.
    const KavoServiceRuntimeState state = found == runtimeStates.end() ? KavoServiceRuntimeState() : found->second;
    ServiceRow row;
    row.dimmed = !state.isResidentInMemory();
    row.countText = KavoSidebarRailPresentation::countText(state.unreadCount, language);
    row.pillStyle = KavoSidebarRailPresentation::pillStyle(service.accentHex, coloredBadges);
    // Needs both fields set above. A sleeping service with a count text stays dimmed but shows the
    // pill instead of the moon.
    row.showsMoon = !row.countText && row.dimmed;
    return row;
}

std::string KavoMenuBarPopoverPresentation::counterText(int residentCount, std::size_t serviceCount,
                                                        VornLanguage language) {
    return vornCountText("{0}/{1} awake", "{0}/{1} aktif", {residentCount, serviceCount}, language);
}

KavoMenuBarPopoverPresentation::DoNotDisturbLabel KavoMenuBarPopoverPresentation::doNotDisturbLabel(
    bool doNotDisturb, const std::optional<std::string>& snoozeEnd) {
    // A snooze end passed in while do-not-disturb is off is dropped here.
    if (!doNotDisturb) return {"bell.fill", false, std::nullopt};
    return {"bell.slash.fill", true, snoozeEnd};
}

std::string KavoMenuBarPopoverPresentation::alertHeadline(const KavoNotificationItem& item, VornLanguage language) {
    return VornTextLine(language).name(item.serviceName).separator().name(item.title).str();
}

std::optional<std::string> KavoMenuBarPopoverPresentation::alertPreview(const KavoNotificationItem& item,
                                                                        bool hidePreviews, VornLanguage language) {
    // Tested before `hidePreviews`, so an alert without a body does not claim to have a hidden
    // preview.
    if (item.body.empty()) return std::nullopt;
    if (hidePreviews) return vornText("Preview hidden", "\u00D6nizleme gizli", language);
    return item.body;
}

}  // namespace vorn
