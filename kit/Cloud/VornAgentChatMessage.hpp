#pragma once

#include "kit/Cloud/VornAgentStepRecord.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace vorn {

// One message of the assistant conversation; `text`, `steps` and `isError` may change later.
struct VornAgentChatMessage {
    enum class Role { user, assistant };

    VornUUID id;
    Role role = Role::user;
    std::string text;
    std::vector<VornAgentStepRecord> steps;  // in the order of execution
    bool isError = false;
    std::chrono::system_clock::time_point timestamp{};

    bool operator==(const VornAgentChatMessage&) const = default;

    // Every member is required, the steps included.
    static JsonResult<VornAgentChatMessage> fromJSON(const nlohmann::json& object, std::string where = "message");
    nlohmann::json toJSON() const;
};

template <>
struct EnumRawValues<VornAgentChatMessage::Role> {
    static constexpr std::array<std::string_view, 2> names = {"user", "assistant"};
};

}  // namespace vorn
