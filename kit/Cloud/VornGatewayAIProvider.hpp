#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorn {

// One AI provider that the credits gateway offers, with its models.
struct VornGatewayAIProvider {
    std::string id;
    std::string name;
    std::string description;
    std::string status;
    double priceMultiplier = 0;
    double holdUSD = 0;  // US dollars held per request
    std::vector<std::string> models;

    bool operator==(const VornGatewayAIProvider&) const = default;

    // Every key is required.
    static JsonResult<VornGatewayAIProvider> fromJSON(const nlohmann::json& json,
                                                      const std::string& where = "provider");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
