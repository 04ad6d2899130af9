#pragma once

#include "core/Models/KavoServiceCategory.hpp"
#include "core/Models/KavoUserAgentMode.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// One kind of service the user can add (the built-in ones are in KavoServiceCatalog).
struct KavoServiceTemplate {
    std::string id;
    std::string displayName;
    std::string shortCode;
    KavoServiceCategory category = KavoServiceCategory::custom;
    std::string defaultURL;
    std::vector<std::string> allowedDomains;
    std::uint32_t accentHex = 0;
    std::string symbolName;
    KavoUserAgentMode defaultUserAgentMode = KavoUserAgentMode::safariDesktop;
    bool recommendedKeepAwake = false;
    std::string summaryEN;
    std::string summaryTR;

    bool operator==(const KavoServiceTemplate&) const = default;

    // Strict: every key is required.
    static JsonResult<KavoServiceTemplate> fromJSON(const nlohmann::json& object, std::string where = "template");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
