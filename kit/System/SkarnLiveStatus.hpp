/*
 * A plain value record of process counts and names that travels as JSON. Its timestamp and sender
 * PID are what isFresh() judges it by.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The live status of the Skarn sibling, the suite's process manager.
struct SkarnLiveStatus {
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    std::int64_t totalProcessCount = 0;
    std::int64_t unresponsiveCount = 0;
    std::int64_t problematicCount = 0;
    std::vector<std::string> unresponsiveAppNames{};
    std::int64_t memoryLeakCount = 0;
    std::vector<std::int32_t> autoFrozenPIDs{};
    // Empty means no profile name was given, which stays distinct from an empty name.
    std::optional<std::string> activeFocusProfileName{};
    std::int64_t reclaimedFocusBytes = 0;
    std::int64_t listeningPortCount = 0;

    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;

    nlohmann::json toJSON() const;
    static JsonResult<SkarnLiveStatus> fromJSON(const nlohmann::json& value);

    // Compares the timestamp and sender too, so two records with equal counts sent at different
    // times are unequal.
    bool operator==(const SkarnLiveStatus&) const = default;
};

}  // namespace vorn
