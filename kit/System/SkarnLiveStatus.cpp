/*
 * Reads and writes the process manager's status record as JSON through one field list, so both
 * directions use the same keys. The freshness check passes the record's own timestamp and sender
 * PID to the helper that the sibling records use as well.
 */
#include "kit/System/SkarnLiveStatus.hpp"

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& s, auto& fields) {
    fields.required("timestamp", s.timestamp, readAs<VornSuiteDate>);
    fields.required("senderPID", s.senderPID, readAs<VornSuitePID>);
    fields.required("totalProcessCount", s.totalProcessCount);
    fields.required("unresponsiveCount", s.unresponsiveCount);
    fields.required("problematicCount", s.problematicCount);
    fields.required("unresponsiveAppNames", s.unresponsiveAppNames);
    fields.required("memoryLeakCount", s.memoryLeakCount);
    // The list goes through the same PID reader as senderPID.
    fields.required("autoFrozenPIDs", s.autoFrozenPIDs, readAs<VornSuitePID>);
    // The one member that may be absent; the others are required.
    fields.optional("activeFocusProfileName", s.activeFocusProfileName);
    fields.required("reclaimedFocusBytes", s.reclaimedFocusBytes);
    fields.required("listeningPortCount", s.listeningPortCount);
};

}  // namespace

bool SkarnLiveStatus::isFresh(std::chrono::system_clock::time_point now, double maxAgeSeconds) const {
    return vornLiveRecordIsFresh(timestamp, senderPID, now, maxAgeSeconds);
}

JsonResult<SkarnLiveStatus> SkarnLiveStatus::fromJSON(const nlohmann::json& value) {
    // Checked first, so an array or a bare number gets this message and never reaches the field
    // reader.
    if (!value.is_object()) return tl::unexpected(JsonError{"Skarn status: expected an object"});
    return readJsonFields(value, "Skarn status", SkarnLiveStatus{}, recordFields);
}

nlohmann::json SkarnLiveStatus::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
