#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// What the Ostrik sibling, the suite's music player, is playing.
struct OstrikLiveStatus {
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    std::string title, artist, album, qualityBadge{};
    bool isPlaying = false;
    double elapsedSeconds = 0;
    double durationSeconds = 0;
    double volume = 0;  // 0 to 1

    // The sender's limits: times not below 0, the volume from 0 to 1, not-a-number as 0.
    OstrikLiveStatus normalized() const;
    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;
    // The share of the track played, from 0 to 1 (0 without a length).
    double progress() const;

    // Every member required; values read stay as they are.
    nlohmann::json toJSON() const;
    static JsonResult<OstrikLiveStatus> fromJSON(const nlohmann::json& value);

    bool operator==(const OstrikLiveStatus&) const = default;
};

}  // namespace vorn
