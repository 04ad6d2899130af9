/*
 * Builds command envelopes and converts them to and from JSON. One field list serves both
 * directions, so a key or its reader is changed in a single place.
 */
#include "kit/System/VornSuiteCommandEnvelope.hpp"

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// The generic parameters let `readJsonFields` fill an envelope and `writeJsonFields` walk a const
// one. The date and the PID go through wrapper readers, which hold them to the suite's date form
// and the 32-bit range.
constexpr auto recordFields = [](auto& envelope, auto& fields) {
    fields.required("id", envelope.id);
    fields.required("timestamp", envelope.timestamp, readAs<VornSuiteDate>);
    fields.required("sourceApp", envelope.sourceApp);
    fields.required("targetApp", envelope.targetApp);
    fields.required("kind", envelope.kind);
    fields.optional("targetPID", envelope.targetPID, readAs<VornSuitePID>);
    fields.optional("targetName", envelope.targetName);
    fields.optional("payload", envelope.payload);
};

}  // namespace

VornSuiteCommandEnvelope VornSuiteCommandEnvelope::make(VornSuiteCommandKind kind, VornSuiteApp from, VornSuiteApp to,
                                                        std::optional<std::int32_t> targetPID,
                                                        std::optional<std::string> targetName,
                                                        std::optional<std::string> payload) {
    // Cut to whole seconds because the JSON date carries no fraction; a finer time here would no
    // longer equal the one read back.
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    return {VornUUID::random(), now, from, to, kind, targetPID, std::move(targetName), std::move(payload)};
}

JsonResult<VornSuiteCommandEnvelope> VornSuiteCommandEnvelope::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"command: expected an object"});
    return readJsonFields(value, "command", VornSuiteCommandEnvelope{}, recordFields);
}

nlohmann::json VornSuiteCommandEnvelope::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
