#pragma once

#include <string>

namespace vorn {

// The outcome of one tool call; `output` goes back to the model as text.
struct VornAgentToolResult {
    bool ok = false;
    std::string output;
    bool requiresHumanAction = false;  // ends the agent's turn

    bool operator==(const VornAgentToolResult&) const = default;
};

}  // namespace vorn
