/*
 * Holds one provider record of the model catalog as plain values that can be compared, hashed and
 * converted to and from JSON.
 */
#pragma once

#include "kit/Cloud/VornAILocalizedText.hpp"
#include "kit/Cloud/VornAIModelSpec.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <cstdint>
#include <string>

namespace vorn {

// One provider of the model catalog; every member is required.
struct VornAIProviderSpec {
    std::string id;
    std::string name;
    std::string shortName;
    std::string deployment;
    std::string apiFormat;
    std::string defaultBaseUrl;
    std::string chatPath;
    std::string modelsPath;
    std::string authType;
    std::string authHeader;
    bool requiresApiKey = false;
    std::string apiKeyPrefix;
    std::string website;
    std::string apiKeyUrl;
    std::string docsUrl;
    std::string status;
    std::string accentColor;
    std::int64_t sortOrder = 0;
    VornAILocalizedText description;

    // Compares every member, so two records with the same id but another sortOrder are unequal.
    bool operator==(const VornAIProviderSpec&) const = default;
    // "local" in any letter case runs on this computer.
    bool isLocal() const;

    static JsonResult<VornAIProviderSpec> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

}  // namespace vorn

// Lets a spec be a key in unordered containers. Specs that compare equal must also hash equal, so
// this has to stay in step with operator==.
template <>
struct std::hash<vorn::VornAIProviderSpec> : vorn::VornAICatalogRecordHash<vorn::VornAIProviderSpec> {};
