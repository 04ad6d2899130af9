#pragma once

#include "kit/Cloud/AnySendableValue.hpp"

#include <string>

namespace vorn {

// A tool call that the model asked for; `arguments` is empty when the model gave none that read as an object.
struct VornAgentToolCall {
    std::string id;
    std::string name;
    AnySendableValue::Object arguments;

    bool operator==(const VornAgentToolCall&) const = default;
};

}  // namespace vorn
