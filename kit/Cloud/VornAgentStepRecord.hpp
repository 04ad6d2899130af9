#pragma once

#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <chrono>
#include <string>

namespace vorn {

// One executed tool call, kept for display and in the chat history.
struct VornAgentStepRecord {
    VornUUID id;
    std::string toolName;
    std::string summary;
    bool ok = false;
    std::chrono::system_clock::time_point timestamp{};

    bool operator==(const VornAgentStepRecord&) const = default;

    // Every member is required.
    static JsonResult<VornAgentStepRecord> fromJSON(const nlohmann::json& object, std::string where = "step");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
