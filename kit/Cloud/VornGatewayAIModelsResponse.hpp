#pragma once

#include "kit/Cloud/VornGatewayAIProvider.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// The gateway's list of AI providers and model aliases.
struct VornGatewayAIModelsResponse {
    std::int64_t creditUnitMicros = 0;  // as received
    std::vector<VornGatewayAIProvider> providers;
    std::vector<std::string> aliases;

    bool operator==(const VornGatewayAIModelsResponse&) const = default;

    // Every key is required.
    static JsonResult<VornGatewayAIModelsResponse> fromJSON(const nlohmann::json& json,
                                                            const std::string& where = "AI models");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
