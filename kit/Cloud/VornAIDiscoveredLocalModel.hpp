#pragma once

#include "kit/Cloud/VornAIModelSpec.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// A model installed on a local model server (Ollama or LM Studio), matched against the catalog.
struct VornAIDiscoveredLocalModel {
    std::string id;          // "ollama/" or "lmstudio/" + the server's name
    std::string providerId;  // "ollama" or "lmstudio"
    std::string apiModelId;  // the name exactly as the server gave it
    std::string displayName;
    std::optional<std::int64_t> sizeBytes;  // Ollama only
    std::optional<VornAIModelSpec> catalogMatch;

    bool operator==(const VornAIDiscoveredLocalModel&) const = default;
};

}  // namespace vorn
