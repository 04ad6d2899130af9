#include "kit/Cloud/VornAgentChatMessage.hpp"

namespace vorn {

JsonResult<VornAgentChatMessage> VornAgentChatMessage::fromJSON(const nlohmann::json& object, std::string where) {
    JsonFields f(object, std::move(where));
    VornAgentChatMessage message;
    message.id = f.required<VornUUID>("id");
    message.role = f.required<Role>("role");
    message.text = f.required<std::string>("text");
    message.steps = f.requiredList<VornAgentStepRecord>("steps", [](const nlohmann::json& v, std::string at) {
        return VornAgentStepRecord::fromJSON(v, std::move(at));
    });
    message.isError = f.required<bool>("isError");
    message.timestamp = f.required<std::chrono::system_clock::time_point>("timestamp");
    return f.finish(std::move(message));
}

nlohmann::json VornAgentChatMessage::toJSON() const {
    auto stepList = nlohmann::json::array();
    for (const auto& step : steps) stepList.push_back(step.toJSON());
    return JsonObjectBuilder()
        .add("id", id.toString())
        .add("isError", isError)
        .add("role", rawValue(role))
        .add("steps", std::move(stepList))
        .add("text", text)
        .add("timestamp", IsoDate::format(timestamp))
        .build();
}

}  // namespace vorn
