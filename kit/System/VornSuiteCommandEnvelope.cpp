#include "kit/System/VornSuiteCommandEnvelope.hpp"

#include <nlohmann/json.hpp>

#include "kit/System/VornSuiteJSON.hpp"

namespace vorn {

VornSuiteCommandEnvelope VornSuiteCommandEnvelope::make(VornSuiteCommandKind kind, VornSuiteApp from, VornSuiteApp to,
                                                        std::optional<std::int32_t> targetPID,
                                                        std::optional<std::string> targetName,
                                                        std::optional<std::string> payload) {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    return {VornUUID::random(), now, from, to, kind, targetPID, std::move(targetName), std::move(payload)};
}

nlohmann::json VornSuiteCommandEnvelope::toJSON() const {
    JsonObjectBuilder out;
    out.add("id", id.toString())
        .add("kind", std::string(rawValue(kind)))
        .addIfPresent("payload", payload)
        .add("sourceApp", suiteAppToJSON(sourceApp))
        .add("targetApp", suiteAppToJSON(targetApp))
        .addIfPresent("targetName", targetName)
        .addIfPresent("targetPID", targetPID)
        .add("timestamp", VornSuiteDate{timestamp}.text());
    return out.build();
}

JsonResult<VornSuiteCommandEnvelope> VornSuiteCommandEnvelope::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return tl::unexpected(JsonError{"command: expected an object"});
    JsonFields fields(value, "command");
    VornSuiteCommandEnvelope envelope;
    envelope.id = fields.required<VornUUID>("id");
    envelope.timestamp = fields.required<VornSuiteDate>("timestamp").value;
    envelope.sourceApp = fields.required<VornSuiteApp>("sourceApp");
    envelope.targetApp = fields.required<VornSuiteApp>("targetApp");
    envelope.kind = fields.required<VornSuiteCommandKind>("kind");
    if (auto pid = fields.optional<VornSuitePID>("targetPID")) envelope.targetPID = pid->value;
    envelope.targetName = fields.optional<std::string>("targetName");
    envelope.payload = fields.optional<std::string>("payload");
    return fields.finish(std::move(envelope));
}

}  // namespace vorn
