#pragma once

#include "kit/Cloud/VornAgentToolDefinition.hpp"

#include <vector>

namespace vorn {

// The tools the assistant offers its model, with English descriptions in every interface language.
struct KavoAgentChatTools {
    // The ten definitions, in the order the model sees them; built anew on each call.
    static std::vector<VornAgentToolDefinition> definitions();
};

}  // namespace vorn
