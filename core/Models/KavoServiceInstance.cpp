/*
 * Builds service records from a catalog template or from JSON, and writes them as JSON. Both JSON
 * directions share the recordFields list; reading starts from a prepared record whose values stand
 * in for absent keys, then brings the zoom into range. Of the two zoom helpers, clampedZoom keeps
 * the range 0.5 to 2.0 and zoomOnStep rounds to steps of 0.05.
 */
#include "core/Models/KavoServiceInstance.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

// Blank text counts as none: " Mail " gives "Mail", while "   " gives the fallback.
std::string trimmedOr(const std::optional<std::string>& custom, const std::string& fallback) {
    if (!custom) return fallback;
    auto text = UnicodeText::trimmed(*custom);
    return text.empty() ? fallback : std::string(text);
}

constexpr auto recordFields = [](auto& s, auto& fields) {
    // An absent id, like an absent sessionID, is drawn at random, so two records without one do
    // not end up sharing it.
    fields.orDefault("id", s.id, VornUUID::random);
    fields.orDefault("templateID", s.templateID);
    fields.orDefault("name", s.name);
    fields.orDefault("urlString", s.urlString);
    fields.orDefault("sessionID", s.sessionID, VornUUID::random);
    fields.orDefault("accentHex", s.accentHex);
    fields.orDefault("symbolName", s.symbolName);
    fields.orDefault("shortCode", s.shortCode);
    fields.orDefault("category", s.category);
    fields.orDefault("workspaceGroup", s.workspaceGroup);
    fields.orDefault("keepAwake", s.keepAwake);
    fields.orDefault("isMuted", s.isMuted);
    fields.orDefault("notificationsEnabled", s.notificationsEnabled);
    fields.orDefault("isEnabled", s.isEnabled);
    fields.orDefault("zoomLevel", s.zoomLevel);
    fields.orDefault("userAgentMode", s.userAgentMode);
    fields.optional("customUserAgent", s.customUserAgent);
    fields.orDefault("preferDarkColorScheme", s.preferDarkColorScheme);
    fields.optional("customCSS", s.customCSS);
    fields.orDefault("orderIndex", s.orderIndex);
    fields.orDefault("createdAt", s.createdAt);
};

}  // namespace

double KavoServiceInstance::zoomOnStep(double zoom) {
    // A whole number of steps divided once is the double nearest the step's decimal value.
    constexpr double stepsPerUnit = 20;
    // For example 1.13 * 20 = 22.6 rounds to 23, and 23 / 20 = 1.15. The range is not limited
    // here.
    return std::round(zoom * stepsPerUnit) / stepsPerUnit;
}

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
    // Both id and sessionID are new on each call, so two services made from the same template
    // share neither.
    s.id = VornUUID::random();
    s.templateID = t.id;
    s.name = trimmedOr(customName, t.displayName);
    s.urlString = trimmedOr(customURL, t.defaultURL);
    s.sessionID = VornUUID::random();
    s.accentHex = t.accentHex;
    s.symbolName = t.symbolName;
    s.shortCode = t.shortCode;
    s.category = t.category;
    // An explicit choice wins, false included; only an absent one takes the template's
    // recommendation.
    s.keepAwake = keepAwake.value_or(t.recommendedKeepAwake);
    s.userAgentMode = t.defaultUserAgentMode;
    s.orderIndex = orderIndex;
    s.createdAt = now;
    return s;
}

JsonResult<KavoServiceInstance> KavoServiceInstance::fromJSON(const nlohmann::json& object, std::string where,
                                                              TimePoint now) {
    KavoServiceInstance start;
    // Set before reading, so that a record without createdAt keeps the caller's time.
    start.createdAt = now;
    // The step inside map runs only after a successful read; an error passes through unchanged. A
    // stored zoom of 3.0 becomes 2.0, but one of 1.13 is not moved to a step.
    return readJsonFields(object, std::move(where), std::move(start), recordFields).map([](KavoServiceInstance s) {
        s.zoomLevel = clampedZoom(s.zoomLevel);
        return s;
    });
}

nlohmann::json KavoServiceInstance::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
