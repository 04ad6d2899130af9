/*
 * Reads and writes the system monitor's status record as JSON through one field list, and picks a
 * single temperature from up to three. Sensor readings are optional there and in the struct, so a
 * machine without a given sensor still yields a valid record.
 */
#include "kit/System/TandroLiveStatus.hpp"

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.required("timestamp", s.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", s.senderPID, readAs<VornSuitePID>);
    fields.required("cpuTotalPercent", s.cpuTotalPercent);
    fields.required("gpuTotalPercent", s.gpuTotalPercent);
    fields.required("memoryUsedPercent", s.memoryUsedPercent);
    fields.required("swapUsedBytes", s.swapUsedBytes);
    // An absent reading stays an empty optional and is not turned into 0, which would look like a
    // real measurement.
    fields.optional("cpuTempCelsius", s.cpuTempCelsius);
    fields.optional("gpuTempCelsius", s.gpuTempCelsius);
    fields.optional("socTempCelsius", s.socTempCelsius);
    fields.optional("fanMaxRPM", s.fanMaxRPM);
    fields.optional("systemWatts", s.systemWatts);
    fields.required("healthScore", s.healthScore);
    fields.required("thermalState", s.thermalState);
    fields.optional("nvmeHealthPercent", s.nvmeHealthPercent);
};

}  // namespace

bool TandroLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

// The order decides, not the highest value: with no processor reading, 61 for the chip and 70 for
// the graphics, the result is 61. It is empty only when all three are.
std::optional<double> TandroLiveStatus::headlineTempCelsius() const {
    // Tests presence, not value, so a reading of 0 degrees still counts.
    if (cpuTempCelsius) return cpuTempCelsius;
    if (socTempCelsius) return socTempCelsius;
    return gpuTempCelsius;
}

JsonResult<TandroLiveStatus> TandroLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Tandro status: expected an object"});
    return readJsonFields(value, "Tandro status", TandroLiveStatus{}, recordFields);
}

nlohmann::json TandroLiveStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
