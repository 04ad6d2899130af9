#pragma once

#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <optional>
#include <string>

namespace vorn {

// The chosen AI back end, where to reach it and which model to ask for.
struct VornAIConfig {
    VornAIProvider provider = VornAIProvider::quillmereCredits;
    std::string endpointURL;  // used exactly as stored
    std::string model;

    // Only an absent endpoint or model takes the provider's default; empty texts are kept.
    static VornAIConfig make(VornAIProvider provider, std::optional<std::string> endpointURL = std::nullopt,
                             std::optional<std::string> model = std::nullopt);

    bool operator==(const VornAIConfig&) const = default;

    // All three keys are required.
    static JsonResult<VornAIConfig> fromJSON(const nlohmann::json& object, std::string where = "aiConfig");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
