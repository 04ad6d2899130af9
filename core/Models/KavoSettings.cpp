#include "core/Models/KavoSettings.hpp"

#include <algorithm>

namespace vorn {

KavoSettings KavoSettings::clamped() const {
    KavoSettings s = *this;
    s.autoHibernateMinutes = std::max<std::int64_t>(s.autoHibernateMinutes, 0);
    s.aiAgentControlAPIPort = std::clamp<std::int64_t>(s.aiAgentControlAPIPort, 1024, 65535);
    s.maxFeedItems = std::clamp<std::int64_t>(s.maxFeedItems, 20, 1000);
    return s;
}

JsonResult<KavoSettings> KavoSettings::fromJSON(const nlohmann::json& object, std::string where) {
    JsonFields f(object, std::move(where));
    KavoSettings d;
    KavoSettings s;
    s.autoHibernateMinutes = f.value("autoHibernateMinutes", d.autoHibernateMinutes);
    s.lazyLoadOnLaunch = f.value("lazyLoadOnLaunch", d.lazyLoadOnLaunch);
    s.doNotDisturb = f.value("doNotDisturb", d.doNotDisturb);
    s.coloredDockBadges = f.value("coloredDockBadges", d.coloredDockBadges);
    s.bounceDockOnMessage = f.value("bounceDockOnMessage", d.bounceDockOnMessage);
    s.globalHotkeyEnabled = f.value("globalHotkeyEnabled", d.globalHotkeyEnabled);
    s.hideNotificationPreviews = f.value("hideNotificationPreviews", d.hideNotificationPreviews);
    s.blurWhenInactive = f.value("blurWhenInactive", d.blurWhenInactive);
    s.privacyLockEnabled = f.value("privacyLockEnabled", d.privacyLockEnabled);
    s.showMenuBarIcon = f.value("showMenuBarIcon", d.showMenuBarIcon);
    s.hideDockIcon = f.value("hideDockIcon", d.hideDockIcon);
    s.showUnifiedFeedDrawer = f.value("showUnifiedFeedDrawer", d.showUnifiedFeedDrawer);
    s.rightPanelMode = f.value("rightPanelMode", d.rightPanelMode);
    if (auto config = f.optionalObject<VornAIConfig>("aiConfig", VornAIConfig::fromJSON)) s.aiConfig = *config;
    s.aiPermissionMode = f.value("aiPermissionMode", d.aiPermissionMode);
    s.aiAgentControlAPIEnabled = f.value("aiAgentControlAPIEnabled", d.aiAgentControlAPIEnabled);
    s.aiAgentControlAPIPort = f.value("aiAgentControlAPIPort", d.aiAgentControlAPIPort);
    s.openExternalLinksInSprandel = f.value("openExternalLinksInSprandel", d.openExternalLinksInSprandel);
    s.compactSidebar = f.value("compactSidebar", d.compactSidebar);
    s.closeBehavior = f.value("closeBehavior", d.closeBehavior);
    s.maxFeedItems = f.value("maxFeedItems", d.maxFeedItems);
    s.lastSelectedServiceID = f.optional<VornUUID>("lastSelectedServiceID");
    return f.finish(s.clamped());
}

nlohmann::json KavoSettings::toJSON() const {
    nlohmann::json j = {
        {"autoHibernateMinutes", autoHibernateMinutes},
        {"lazyLoadOnLaunch", lazyLoadOnLaunch},
        {"doNotDisturb", doNotDisturb},
        {"coloredDockBadges", coloredDockBadges},
        {"bounceDockOnMessage", bounceDockOnMessage},
        {"globalHotkeyEnabled", globalHotkeyEnabled},
        {"hideNotificationPreviews", hideNotificationPreviews},
        {"blurWhenInactive", blurWhenInactive},
        {"privacyLockEnabled", privacyLockEnabled},
        {"showMenuBarIcon", showMenuBarIcon},
        {"hideDockIcon", hideDockIcon},
        {"showUnifiedFeedDrawer", showUnifiedFeedDrawer},
        {"rightPanelMode", rawValue(rightPanelMode)},
        {"aiConfig", aiConfig.toJSON()},
        {"aiPermissionMode", rawValue(aiPermissionMode)},
        {"aiAgentControlAPIEnabled", aiAgentControlAPIEnabled},
        {"aiAgentControlAPIPort", aiAgentControlAPIPort},
        {"openExternalLinksInSprandel", openExternalLinksInSprandel},
        {"compactSidebar", compactSidebar},
        {"closeBehavior", rawValue(closeBehavior)},
        {"maxFeedItems", maxFeedItems},
    };
    if (lastSelectedServiceID) j["lastSelectedServiceID"] = lastSelectedServiceID->toString();
    return j;
}

}  // namespace vorn
