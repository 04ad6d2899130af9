#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/System/CalvoAudioAppItem.hpp"
#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The live status of the Calvo sibling, the suite's per-app audio mixer.
struct CalvoLiveStatus {
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    double masterVolume = 0;
    std::string outputDeviceName{};
    std::vector<CalvoAudioAppItem> channels{};

    // The sender's limits: the master volume from 0 to 1. Reading keeps values as they are.
    CalvoLiveStatus normalized() const;
    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;
    // Channels playing and not muted.
    std::int64_t activePlayingCount() const;
    std::int64_t mutedCount() const;

    // Every member required, in the status and in each channel.
    nlohmann::json toJSON() const;
    static JsonResult<CalvoLiveStatus> fromJSON(const nlohmann::json& value);

    bool operator==(const CalvoLiveStatus&) const = default;
};

}  // namespace vorn
