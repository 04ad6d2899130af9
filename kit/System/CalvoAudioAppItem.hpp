#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// One app's channel in the Calvo mixer; `id` identifies it in lists.
struct CalvoAudioAppItem {
    std::string id{};
    std::string bundleID{};
    std::string appName{};
    bool isPlayingAudio = false;
    bool isMuted = false;
    double volume = 0;
    float rmsLevel = 0;

    // The sender's limits: volume from 0 to 2, level not below 0.
    CalvoAudioAppItem normalized() const;

    nlohmann::json toJSON() const;
    static JsonResult<CalvoAudioAppItem> fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const CalvoAudioAppItem&) const = default;
};

}  // namespace vorn
