#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// One offload run of the Brevik sibling as it reports it: steps, share done, the phase and its
// detail in English and Turkish, bytes allocated against a target, the apps frozen on the way.
struct BrevikOffloadLiveProgress {
    std::chrono::system_clock::time_point timestamp{};
    bool isRunning = false;
    bool isCompletedSummary = false;
    std::int64_t stepIndex = 0;  // counted from 1
    std::int64_t totalSteps = 1;
    double fractionCompleted = 0;
    std::string phaseTitleEN, phaseTitleTR, detailEN, detailTR{};
    std::int64_t allocatedBytes = 0;
    std::int64_t targetBytes = 0;
    std::vector<std::string> frozenAppNames{};
    // The pressure word during the run; "critical" and "warning" are told apart.
    std::string livePressure{};

    // The limits a sender applies: at least one step, a share from 0 to 1. Reading keeps values as
    // they are.
    BrevikOffloadLiveProgress normalized() const;

    // Every member required; unknown members are ignored.
    nlohmann::json toJSON() const;
    static JsonResult<BrevikOffloadLiveProgress> fromJSON(const nlohmann::json& value, const std::string& where);

    bool operator==(const BrevikOffloadLiveProgress&) const = default;
};

}  // namespace vorn
