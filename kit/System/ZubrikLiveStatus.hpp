#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/System/VornScreenRect.hpp"
#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The day of the Zubrik sibling, the suite's task planner, and where its two windows lie. Only
// `timestamp` and `senderPID` must be in a file.
struct ZubrikLiveStatus {
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    std::int64_t openTodayCount = 0;
    std::int64_t completedTodayCount = 0;
    std::int64_t overdueCount = 0;
    std::int64_t inProgressCount = 0;
    std::int64_t plannedMinutesToday = 0;
    std::int64_t dailyCapacityMinutes = 360;
    std::optional<std::string> nextBestTaskID{};
    std::optional<std::string> nextBestTaskTitle{};
    std::int64_t nextBestTaskMinutes = 25;
    std::optional<VornScreenRect> miniPanelFrame{};
    std::optional<VornScreenRect> studioWindowFrame{};
    bool isKestrinDockedInside = false;

    // The limits of both the sender and the reader: counts not below 0, a capacity of at least 30
    // minutes, a next task of at least 5.
    ZubrikLiveStatus normalized() const;
    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;

    nlohmann::json toJSON() const;
    static JsonResult<ZubrikLiveStatus> fromJSON(const nlohmann::json& value);

    bool operator==(const ZubrikLiveStatus&) const = default;
};

}  // namespace vorn
