#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The focus session of the Kestrin sibling. Only `timestamp` and `senderPID` must be in a file:
// anything else missing reads as an idle 25-minute session.
struct KestrinLiveStatus {
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    bool isRunning = false;
    bool isBreak = false;
    std::string sessionModeRaw = "pomodoro25";
    std::int64_t remainingSeconds = 1500;
    std::int64_t totalSeconds = 1500;
    std::string currentIntention{};
    std::optional<std::string> activeTaskID{};
    std::optional<std::string> activeTaskTitle{};
    std::optional<std::string> activeProjectName{};
    bool isShieldActive = false;
    std::int64_t lockedAppsCount = 0;
    std::int64_t blockedDomainsCount = 0;
    bool isStrictMode = false;
    bool isAmbientPlaying = false;
    std::int64_t focusScorePercent = 0;
    std::int64_t completedSessionsToday = 0;
    std::int64_t currentStreakDays = 0;
    double todayProductiveSeconds = 0;
    bool isDockedInsideZubrik = false;

    // The limits of both the sender and the reader: counts and times not below 0, at least one
    // second in a session, a score from 0 to 100.
    KestrinLiveStatus normalized() const;
    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;
    // The share of the session already spent, from 0 to 1.
    double progress() const;

    nlohmann::json toJSON() const;
    static JsonResult<KestrinLiveStatus> fromJSON(const nlohmann::json& value);

    bool operator==(const KestrinLiveStatus&) const = default;
};

}  // namespace vorn
