#include "kit/System/KestrinLiveStatus.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

KestrinLiveStatus KestrinLiveStatus::normalized() const {
    auto out = *this;
    for (auto* count : {&out.remainingSeconds, &out.lockedAppsCount, &out.blockedDomainsCount,
                        &out.completedSessionsToday, &out.currentStreakDays})
        *count = std::max<std::int64_t>(*count, 0);
    out.totalSeconds = std::max<std::int64_t>(totalSeconds, 1);
    out.focusScorePercent = std::clamp<std::int64_t>(focusScorePercent, 0, 100);
    out.todayProductiveSeconds =
        std::isnan(todayProductiveSeconds) || todayProductiveSeconds < 0 ? 0 : todayProductiveSeconds;
    return out;
}

bool KestrinLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

double KestrinLiveStatus::progress() const {
    const double total = static_cast<double>(std::max<std::int64_t>(totalSeconds, 1));
    return std::clamp(1 - static_cast<double>(remainingSeconds) / total, 0.0, 1.0);
}

nlohmann::json KestrinLiveStatus::toJSON() const {
    JsonObjectBuilder out;
    out.addIfPresent("activeProjectName", activeProjectName)
        .addIfPresent("activeTaskID", activeTaskID)
        .addIfPresent("activeTaskTitle", activeTaskTitle)
        .add("blockedDomainsCount", blockedDomainsCount)
        .add("completedSessionsToday", completedSessionsToday)
        .add("currentIntention", currentIntention)
        .add("currentStreakDays", currentStreakDays)
        .add("focusScorePercent", focusScorePercent)
        .add("isAmbientPlaying", isAmbientPlaying)
        .add("isBreak", isBreak)
        .add("isDockedInsideZubrik", isDockedInsideZubrik)
        .add("isRunning", isRunning)
        .add("isShieldActive", isShieldActive)
        .add("isStrictMode", isStrictMode)
        .add("lockedAppsCount", lockedAppsCount)
        .add("remainingSeconds", remainingSeconds)
        .add("senderPID", senderPID)
        .add("sessionModeRaw", sessionModeRaw)
        .add("timestamp", VornSuiteDate{timestamp}.text())
        .add("todayProductiveSeconds", todayProductiveSeconds)
        .add("totalSeconds", totalSeconds);
    return out.build();
}

JsonResult<KestrinLiveStatus> KestrinLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Kestrin status: expected an object"});
    JsonFields f(value, "Kestrin status");
    const KestrinLiveStatus d;
    KestrinLiveStatus s;
    s.timestamp = f.required<VornSuiteDate>("timestamp").value;
    s.senderPID = f.required<VornSuitePID>("senderPID").value;
    s.isRunning = f.value("isRunning", d.isRunning);
    s.isBreak = f.value("isBreak", d.isBreak);
    s.sessionModeRaw = f.value("sessionModeRaw", d.sessionModeRaw);
    s.remainingSeconds = f.value("remainingSeconds", d.remainingSeconds);
    s.totalSeconds = f.value("totalSeconds", d.totalSeconds);
    s.currentIntention = f.value("currentIntention", d.currentIntention);
    s.activeTaskID = f.optional<std::string>("activeTaskID");
    s.activeTaskTitle = f.optional<std::string>("activeTaskTitle");
    s.activeProjectName = f.optional<std::string>("activeProjectName");
    s.isShieldActive = f.value("isShieldActive", d.isShieldActive);
    s.lockedAppsCount = f.value("lockedAppsCount", d.lockedAppsCount);
    s.blockedDomainsCount = f.value("blockedDomainsCount", d.blockedDomainsCount);
    s.isStrictMode = f.value("isStrictMode", d.isStrictMode);
    s.isAmbientPlaying = f.value("isAmbientPlaying", d.isAmbientPlaying);
    s.focusScorePercent = f.value("focusScorePercent", d.focusScorePercent);
    s.completedSessionsToday = f.value("completedSessionsToday", d.completedSessionsToday);
    s.currentStreakDays = f.value("currentStreakDays", d.currentStreakDays);
    s.todayProductiveSeconds = f.value("todayProductiveSeconds", d.todayProductiveSeconds);
    s.isDockedInsideZubrik = f.value("isDockedInsideZubrik", d.isDockedInsideZubrik);
    return f.finish(s.normalized());
}

}  // namespace vorn
