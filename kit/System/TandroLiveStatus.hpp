#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The live status of the Tandro sibling, the suite's system monitor.
struct TandroLiveStatus {
    std::chrono::system_clock::time_point timestamp{};
    std::int32_t senderPID = 0;
    double cpuTotalPercent = 0;
    double gpuTotalPercent = 0;
    double memoryUsedPercent = 0;
    std::int64_t swapUsedBytes = 0;
    std::optional<double> cpuTempCelsius{};
    std::optional<double> gpuTempCelsius{};
    std::optional<double> socTempCelsius{};
    std::optional<std::int64_t> fanMaxRPM{};
    std::optional<double> systemWatts{};
    std::int64_t healthScore = 0;
    std::string thermalState{};
    std::optional<std::int64_t> nvmeHealthPercent{};

    bool isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const;
    // The one temperature to show: the processor's, else the chip's, else the graphics'.
    std::optional<double> headlineTempCelsius() const;

    nlohmann::json toJSON() const;
    static JsonResult<TandroLiveStatus> fromJSON(const nlohmann::json& value);

    bool operator==(const TandroLiveStatus&) const = default;
};

}  // namespace vorn
