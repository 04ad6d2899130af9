#include "kit/Cloud/VornAgentStepRecord.hpp"

namespace vorn {

JsonResult<VornAgentStepRecord> VornAgentStepRecord::fromJSON(const nlohmann::json& object, std::string where) {
    JsonFields f(object, std::move(where));
    VornAgentStepRecord step;
    step.id = f.required<VornUUID>("id");
    step.toolName = f.required<std::string>("toolName");
    step.summary = f.required<std::string>("summary");
    step.ok = f.required<bool>("ok");
    step.timestamp = f.required<std::chrono::system_clock::time_point>("timestamp");
    return f.finish(std::move(step));
}

nlohmann::json VornAgentStepRecord::toJSON() const {
    return JsonObjectBuilder()
        .add("id", id.toString())
        .add("ok", ok)
        .add("summary", summary)
        .add("timestamp", IsoDate::format(timestamp))
        .add("toolName", toolName)
        .build();
}

}  // namespace vorn
