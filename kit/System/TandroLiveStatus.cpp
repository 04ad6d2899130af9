#include "kit/System/TandroLiveStatus.hpp"

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

bool TandroLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

std::optional<double> TandroLiveStatus::headlineTempCelsius() const {
    if (cpuTempCelsius) return cpuTempCelsius;
    if (socTempCelsius) return socTempCelsius;
    return gpuTempCelsius;
}

nlohmann::json TandroLiveStatus::toJSON() const {
    JsonObjectBuilder out;
    out.addIfPresent("cpuTempCelsius", cpuTempCelsius)
        .add("cpuTotalPercent", cpuTotalPercent)
        .addIfPresent("fanMaxRPM", fanMaxRPM)
        .addIfPresent("gpuTempCelsius", gpuTempCelsius)
        .add("gpuTotalPercent", gpuTotalPercent)
        .add("healthScore", healthScore)
        .add("memoryUsedPercent", memoryUsedPercent)
        .addIfPresent("nvmeHealthPercent", nvmeHealthPercent)
        .add("senderPID", senderPID)
        .addIfPresent("socTempCelsius", socTempCelsius)
        .add("swapUsedBytes", swapUsedBytes)
        .addIfPresent("systemWatts", systemWatts)
        .add("thermalState", thermalState)
        .add("timestamp", VornSuiteDate{timestamp}.text());
    return out.build();
}

JsonResult<TandroLiveStatus> TandroLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Tandro status: expected an object"});
    JsonFields f(value, "Tandro status");
    TandroLiveStatus s;
    s.timestamp = f.required<VornSuiteDate>("timestamp").value;
    s.senderPID = f.required<VornSuitePID>("senderPID").value;
    s.cpuTotalPercent = f.required<double>("cpuTotalPercent");
    s.gpuTotalPercent = f.required<double>("gpuTotalPercent");
    s.memoryUsedPercent = f.required<double>("memoryUsedPercent");
    s.swapUsedBytes = f.required<std::int64_t>("swapUsedBytes");
    s.cpuTempCelsius = f.optional<double>("cpuTempCelsius");
    s.gpuTempCelsius = f.optional<double>("gpuTempCelsius");
    s.socTempCelsius = f.optional<double>("socTempCelsius");
    s.fanMaxRPM = f.optional<std::int64_t>("fanMaxRPM");
    s.systemWatts = f.optional<double>("systemWatts");
    s.healthScore = f.required<std::int64_t>("healthScore");
    s.thermalState = f.required<std::string>("thermalState");
    s.nvmeHealthPercent = f.optional<std::int64_t>("nvmeHealthPercent");
    return f.finish(std::move(s));
}

}  // namespace vorn
