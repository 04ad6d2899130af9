#pragma once

#include "kit/Cloud/AnySendableValue.hpp"

#include <string>

namespace vorn {

// A tool offered to the model: its name, what it does, and the JSON-schema members of its arguments.
struct VornAgentToolDefinition {
    std::string name;
    std::string description;
    AnySendableValue::Object parametersJSON;

    bool operator==(const VornAgentToolDefinition&) const = default;

    // One element of a chat-completions request's "tools" list.
    nlohmann::json toOpenAIDictionary() const;
};

}  // namespace vorn
