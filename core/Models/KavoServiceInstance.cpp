#include "core/Models/KavoServiceInstance.hpp"

#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>

namespace vorn {
namespace {

std::string trimmedOr(const std::optional<std::string>& custom, const std::string& fallback) {
    if (!custom) return fallback;
    auto text = UnicodeText::trimmed(*custom);
    return text.empty() ? fallback : std::string(text);
}

}  // namespace

double KavoServiceInstance::clampedZoom(double zoom) {
    // max(NaN, 0.5) would keep the NaN; a comparison that fails picks 0.5 instead.
    double lowered = zoom >= 0.5 ? zoom : 0.5;
    return std::min(lowered, 2.0);
}

KavoServiceInstance KavoServiceInstance::fromTemplate(const KavoServiceTemplate& t,
                                                      const std::optional<std::string>& customName,
                                                      const std::optional<std::string>& customURL,
                                                      std::optional<bool> keepAwake, std::int64_t orderIndex,
                                                      TimePoint now) {
    KavoServiceInstance s;
    s.id = VornUUID::random();
    s.templateID = t.id;
    s.name = trimmedOr(customName, t.displayName);
    s.urlString = trimmedOr(customURL, t.defaultURL);
    s.sessionID = VornUUID::random();
    s.accentHex = t.accentHex;
    s.symbolName = t.symbolName;
    s.shortCode = t.shortCode;
    s.category = t.category;
    s.keepAwake = keepAwake.value_or(t.recommendedKeepAwake);
    s.userAgentMode = t.defaultUserAgentMode;
    s.orderIndex = orderIndex;
    s.createdAt = now;
    return s;
}

JsonResult<KavoServiceInstance> KavoServiceInstance::fromJSON(const nlohmann::json& object, std::string where,
                                                              TimePoint now) {
    JsonFields f(object, std::move(where));
    KavoServiceInstance d;  // the defaults
    KavoServiceInstance s;
    auto id = f.optional<VornUUID>("id");
    s.id = id ? *id : VornUUID::random();
    s.templateID = f.value("templateID", d.templateID);
    s.name = f.value("name", d.name);
    s.urlString = f.value("urlString", d.urlString);
    auto sessionID = f.optional<VornUUID>("sessionID");
    s.sessionID = sessionID ? *sessionID : VornUUID::random();
    s.accentHex = f.value("accentHex", d.accentHex);
    s.symbolName = f.value("symbolName", d.symbolName);
    s.shortCode = f.value("shortCode", d.shortCode);
    s.category = f.value("category", d.category);
    s.workspaceGroup = f.value("workspaceGroup", d.workspaceGroup);
    s.keepAwake = f.value("keepAwake", d.keepAwake);
    s.isMuted = f.value("isMuted", d.isMuted);
    s.notificationsEnabled = f.value("notificationsEnabled", d.notificationsEnabled);
    s.isEnabled = f.value("isEnabled", d.isEnabled);
    s.zoomLevel = clampedZoom(f.value("zoomLevel", d.zoomLevel));
    s.userAgentMode = f.value("userAgentMode", d.userAgentMode);
    s.customUserAgent = f.optional<std::string>("customUserAgent");
    s.preferDarkColorScheme = f.value("preferDarkColorScheme", d.preferDarkColorScheme);
    s.customCSS = f.optional<std::string>("customCSS");
    s.orderIndex = f.value("orderIndex", d.orderIndex);
    s.createdAt = f.value("createdAt", now);
    return f.finish(std::move(s));
}

nlohmann::json KavoServiceInstance::toJSON() const {
    return JsonObjectBuilder()
        .add("accentHex", accentHex)
        .add("category", rawValue(category))
        .add("createdAt", IsoDate::format(createdAt))
        .addIfPresent("customCSS", customCSS)
        .addIfPresent("customUserAgent", customUserAgent)
        .add("id", id.toString())
        .add("isEnabled", isEnabled)
        .add("isMuted", isMuted)
        .add("keepAwake", keepAwake)
        .add("name", name)
        .add("notificationsEnabled", notificationsEnabled)
        .add("orderIndex", orderIndex)
        .add("preferDarkColorScheme", preferDarkColorScheme)
        .add("sessionID", sessionID.toString())
        .add("shortCode", shortCode)
        .add("symbolName", symbolName)
        .add("templateID", templateID)
        .add("urlString", urlString)
        .add("userAgentMode", rawValue(userAgentMode))
        .add("workspaceGroup", workspaceGroup)
        .add("zoomLevel", zoomLevel)
        .build();
}

}  // namespace vorn
