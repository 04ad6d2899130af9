#pragma once

#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoServiceRuntimeState.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// What the tray popover shows, apart from how it is drawn.
struct KavoMenuBarPopoverPresentation {
    static constexpr std::size_t recentAlertLimit = 4;

    struct ServiceRow {
        // Sleeping or never loaded.
        bool dimmed = false;
        // The unread pill; else the moon while not resident; else nothing.
        std::optional<std::string> countText;
        KavoSidebarRailPresentation::PillStyle pillStyle;
        bool showsMoon = false;

        bool operator==(const ServiceRow&) const = default;
    };

    struct DoNotDisturbLabel {
        std::string symbolName;
        bool warning = false;  // the symbol in the warning colour and the button drawn active
        std::optional<std::string> snoozeEnd;

        bool operator==(const DoNotDisturbLabel&) const = default;
    };

    // The newest entries at the head of the feed, each named as its service is now.
    static std::vector<KavoNotificationItem> recentAlerts(const std::vector<KavoNotificationItem>& feed,
                                                          const std::vector<KavoServiceInstance>& services);
    // A service without a runtime state counts as never loaded.
    static ServiceRow serviceRow(const KavoServiceInstance& service,
                                 const std::map<VornUUID, KavoServiceRuntimeState>& runtimeStates, bool coloredBadges,
                                 VornLanguage language);
    // "2/5 awake", both counts numbers the plural forms choose by.
    static std::string counterText(int residentCount, std::size_t serviceCount, VornLanguage language);
    // The snooze's end shows only while do-not-disturb is on.
    static DoNotDisturbLabel doNotDisturbLabel(bool doNotDisturb, const std::optional<std::string>& snoozeEnd);
    // "Slack · Alice", parted as the language parts a line: shown whole, even while previews are hidden.
    static std::string alertHeadline(const KavoNotificationItem& item, VornLanguage language);
    // The second line: none for an empty body.
    static std::optional<std::string> alertPreview(const KavoNotificationItem& item, bool hidePreviews,
                                                   VornLanguage language);
};

}  // namespace vorn
