#include "kit/System/SkarnLiveStatus.hpp"

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

bool SkarnLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

nlohmann::json SkarnLiveStatus::toJSON() const {
    JsonObjectBuilder out;
    out.addIfPresent("activeFocusProfileName", activeFocusProfileName)
        .add("autoFrozenPIDs", autoFrozenPIDs)
        .add("listeningPortCount", listeningPortCount)
        .add("memoryLeakCount", memoryLeakCount)
        .add("problematicCount", problematicCount)
        .add("reclaimedFocusBytes", reclaimedFocusBytes)
        .add("senderPID", senderPID)
        .add("timestamp", VornSuiteDate{timestamp}.text())
        .add("totalProcessCount", totalProcessCount)
        .add("unresponsiveAppNames", unresponsiveAppNames)
        .add("unresponsiveCount", unresponsiveCount);
    return out.build();
}

JsonResult<SkarnLiveStatus> SkarnLiveStatus::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"Skarn status: expected an object"});
    JsonFields f(value, "Skarn status");
    SkarnLiveStatus s;
    s.timestamp = f.required<VornSuiteDate>("timestamp").value;
    s.senderPID = f.required<VornSuitePID>("senderPID").value;
    s.totalProcessCount = f.required<std::int64_t>("totalProcessCount");
    s.unresponsiveCount = f.required<std::int64_t>("unresponsiveCount");
    s.problematicCount = f.required<std::int64_t>("problematicCount");
    s.unresponsiveAppNames = f.requiredList<std::string>("unresponsiveAppNames", JsonFields::readValue<std::string>);
    s.memoryLeakCount = f.required<std::int64_t>("memoryLeakCount");
    s.autoFrozenPIDs = f.requiredList<std::int32_t>("autoFrozenPIDs", vornReadPID);
    s.activeFocusProfileName = f.optional<std::string>("activeFocusProfileName");
    s.reclaimedFocusBytes = f.required<std::int64_t>("reclaimedFocusBytes");
    s.listeningPortCount = f.required<std::int64_t>("listeningPortCount");
    return f.finish(std::move(s));
}

}  // namespace vorn
