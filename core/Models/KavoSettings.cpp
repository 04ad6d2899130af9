/*
 * Turns the preferences record into JSON and back through one shared key list. Reading starts from
 * a default-made record, fills in the keys it finds and then applies the clamps. Writing stores
 * the fields as they stand, so a number set out of range in memory comes back into range only on
 * the next read or by a call to clamped().
 */
#include "core/Models/KavoSettings.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

#include <algorithm>

namespace vorn {
namespace {

// The last selection is the one optional field: having no service selected is a valid state, not a
// gap to be filled with a default.
constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.orDefault("autoHibernateMinutes", s.autoHibernateMinutes);
    fields.orDefault("lazyLoadOnLaunch", s.lazyLoadOnLaunch);
    fields.orDefault("doNotDisturb", s.doNotDisturb);
    fields.orDefault("coloredDockBadges", s.coloredDockBadges);
    fields.orDefault("bounceDockOnMessage", s.bounceDockOnMessage);
    fields.orDefault("globalHotkeyEnabled", s.globalHotkeyEnabled);
    fields.orDefault("hideNotificationPreviews", s.hideNotificationPreviews);
    fields.orDefault("blurWhenInactive", s.blurWhenInactive);
    fields.orDefault("privacyLockEnabled", s.privacyLockEnabled);
    fields.orDefault("showMenuBarIcon", s.showMenuBarIcon);
    fields.orDefault("hideDockIcon", s.hideDockIcon);
    fields.orDefault("showUnifiedFeedDrawer", s.showUnifiedFeedDrawer);
    fields.orDefault("rightPanelMode", s.rightPanelMode);
    fields.orDefault("aiConfig", s.aiConfig);
    fields.orDefault("aiPermissionMode", s.aiPermissionMode);
    fields.orDefault("aiAgentControlAPIEnabled", s.aiAgentControlAPIEnabled);
    fields.orDefault("aiAgentControlAPIPort", s.aiAgentControlAPIPort);
    fields.orDefault("openExternalLinksInSprandel", s.openExternalLinksInSprandel);
    fields.orDefault("compactSidebar", s.compactSidebar);
    fields.orDefault("closeBehavior", s.closeBehavior);
    fields.orDefault("maxFeedItems", s.maxFeedItems);
    fields.optional("lastSelectedServiceID", s.lastSelectedServiceID);
};

}  // namespace

// Works on a copy, so the record it is called on stays as it was. Port 80 becomes 1024, port 70000
// becomes 65535 and a feed length of 5 becomes 20. Minutes have no upper bound; -3 becomes 0,
// which means no automatic sleep.
KavoSettings KavoSettings::clamped() const {
    KavoSettings s = *this;
    s.autoHibernateMinutes = std::max<std::int64_t>(s.autoHibernateMinutes, 0);
    s.aiAgentControlAPIPort = std::clamp<std::int64_t>(s.aiAgentControlAPIPort, 1024, 65535);
    s.maxFeedItems = std::clamp<std::int64_t>(s.maxFeedItems, 20, 1000);
    return s;
}

JsonResult<KavoSettings> KavoSettings::fromJSON(const nlohmann::json& object, std::string where) {
    return readJsonFields(object, std::move(where), KavoSettings{}, recordFields).map(&KavoSettings::clamped);
}

nlohmann::json KavoSettings::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
