/*
 * Reads and writes a focus session as a JSON object and derives its progress and freshness. One
 * field list serves both directions, so the two cannot drift apart. Reading ends in normalized,
 * while toJSON writes the values as they stand.
 */
#include "kit/System/KestrinLiveStatus.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Generic in both arguments: `s` is the record being filled or a const one being written, and
// `fields` decides which. A new member has to be listed here to reach the file.
constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.required("timestamp", s.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", s.senderPID, readAs<VornSuitePID>);
    fields.orDefault("isRunning", s.isRunning);
    fields.orDefault("isBreak", s.isBreak);
    fields.orDefault("sessionModeRaw", s.sessionModeRaw);
    fields.orDefault("remainingSeconds", s.remainingSeconds);
    fields.orDefault("totalSeconds", s.totalSeconds);
    fields.orDefault("currentIntention", s.currentIntention);
    fields.optional("activeTaskID", s.activeTaskID);
    fields.optional("activeTaskTitle", s.activeTaskTitle);
    fields.optional("activeProjectName", s.activeProjectName);
    fields.orDefault("isShieldActive", s.isShieldActive);
    fields.orDefault("lockedAppsCount", s.lockedAppsCount);
    fields.orDefault("blockedDomainsCount", s.blockedDomainsCount);
    fields.orDefault("isStrictMode", s.isStrictMode);
    fields.orDefault("isAmbientPlaying", s.isAmbientPlaying);
    fields.orDefault("focusScorePercent", s.focusScorePercent);
    fields.orDefault("completedSessionsToday", s.completedSessionsToday);
    fields.orDefault("currentStreakDays", s.currentStreakDays);
    fields.orDefault("todayProductiveSeconds", s.todayProductiveSeconds);
    fields.orDefault("isDockedInsideZubrik", s.isDockedInsideZubrik);
};

}  // namespace

KestrinLiveStatus KestrinLiveStatus::normalized() const {
    auto out = *this;
    for (auto* count : {&out.remainingSeconds, &out.lockedAppsCount, &out.blockedDomainsCount,
                        &out.completedSessionsToday, &out.currentStreakDays})
        *count = std::max<std::int64_t>(*count, 0);
    // At least 1, so that dividing by it is defined.
    out.totalSeconds = std::max<std::int64_t>(totalSeconds, 1);
    out.focusScorePercent = std::clamp<std::int64_t>(focusScorePercent, 0, 100);
    // NaN is tested by itself because NaN < 0 is false.
    out.todayProductiveSeconds =
        std::isnan(todayProductiveSeconds) || todayProductiveSeconds < 0 ? 0 : todayProductiveSeconds;
    return out;
}

bool KestrinLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

double KestrinLiveStatus::progress() const {
    // Repeats the lower limit because a record built in code may not have been normalized.
    const double total = static_cast<double>(std::max<std::int64_t>(totalSeconds, 1));
    // With 300 of 1500 seconds left this gives 1 - 0.2 = 0.8. With 2000 left it would be about
    // -0.33 and becomes 0.
    return std::clamp(1 - static_cast<double>(remainingSeconds) / total, 0.0, 1.0);
}

JsonResult<KestrinLiveStatus> KestrinLiveStatus::fromJSON(const nlohmann::json& value) {
    // Checked first so that an array or a number gives this error instead of reaching the field
    // reader.
    if (!value.is_object()) return tl::unexpected(JsonError{"Kestrin status: expected an object"});
    return readJsonFields(value, "Kestrin status", KestrinLiveStatus{}, recordFields)
        .map(&KestrinLiveStatus::normalized);
}

nlohmann::json KestrinLiveStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
