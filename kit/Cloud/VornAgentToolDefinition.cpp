/*
 * Wraps a tool as a "function" entry; starting from an explicit object makes a tool without
 * parameters send {} rather than null.
 */
#include "kit/Cloud/VornAgentToolDefinition.hpp"

namespace vorn {

nlohmann::json VornAgentToolDefinition::toOpenAIDictionary() const {
    auto parameters = nlohmann::json::object();
    for (const auto& [key, value] : parametersJSON) parameters[key] = value.toFoundation();
    return {{"type", "function"},
            {"function", {{"name", name}, {"description", description}, {"parameters", std::move(parameters)}}}};
}

}  // namespace vorn
