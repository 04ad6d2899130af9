#pragma once

#include "core/Models/KavoAIPermissionMode.hpp"
#include "core/Models/KavoRightPanelMode.hpp"
#include "core/Models/KavoWindowCloseBehavior.hpp"
#include "core/Services/KavoControlAPIContract.hpp"
#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <cstdint>
#include <optional>

namespace vorn {

// Every user preference plus the last selected service. A default-made record is the default
// record (what an empty JSON object reads as). Assigning a field does not clamp.
struct KavoSettings {
    std::int64_t autoHibernateMinutes = 15;  // 0 switches automatic sleep off
    bool lazyLoadOnLaunch = true;
    bool doNotDisturb = false;
    bool coloredDockBadges = true;
    bool bounceDockOnMessage = false;
    bool globalHotkeyEnabled = true;
    bool hideNotificationPreviews = false;
    bool blurWhenInactive = false;
    bool privacyLockEnabled = false;  // stored only; nothing acts on it
    bool showMenuBarIcon = true;
    bool hideDockIcon = false;
    bool showUnifiedFeedDrawer = true;
    KavoRightPanelMode rightPanelMode = KavoRightPanelMode::feed;
    VornAIConfig aiConfig = VornAIConfig::make(VornAIProvider::quillmereCredits);
    KavoAIPermissionMode aiPermissionMode = KavoAIPermissionMode::draftOnly;
    bool aiAgentControlAPIEnabled = true;
    std::int64_t aiAgentControlAPIPort = KavoControlAPIContract::defaultPort;  // 1024 ... 65535
    bool openExternalLinksInSprandel = false;
    bool compactSidebar = true;
    KavoWindowCloseBehavior closeBehavior = KavoWindowCloseBehavior::ask;
    std::int64_t maxFeedItems = 200;  // 20 ... 1000
    std::optional<VornUUID> lastSelectedServiceID;

    bool operator==(const KavoSettings&) const = default;

    // The record with the reader's three clamps applied (hibernation not negative, port and feed
    // length in range); what the full initializer of other systems does on creation.
    KavoSettings clamped() const;

    // Tolerant of missing or null keys; any present value that cannot be read fails the whole record.
    static JsonResult<KavoSettings> fromJSON(const nlohmann::json& object, std::string where = "settings");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
