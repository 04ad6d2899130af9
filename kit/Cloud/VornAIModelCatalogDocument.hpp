#pragma once

#include "kit/Cloud/VornAIModelSpec.hpp"
#include "kit/Cloud/VornAIProviderSpec.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The AI model catalog ("models.json"): providers and models with their figures and texts. One
// entry that breaks a rule rejects the whole document; nothing is skipped.
struct VornAIModelCatalogDocument {
    // Catalogs are outside input: a larger text is refused before it is read.
    static constexpr std::size_t maxBytes = 4u << 20;

    std::int64_t schemaVersion = 0;
    std::string catalogVersion;
    std::string updatedAt;
    std::int64_t ttlSeconds = 0;
    std::string source;
    std::vector<VornAIProviderSpec> providers;
    std::vector<VornAIModelSpec> models;

    bool operator==(const VornAIModelCatalogDocument&) const = default;

    static JsonResult<VornAIModelCatalogDocument> fromJSON(const nlohmann::json& object);
    // Reads a catalog text within the size and nesting limits.
    static JsonResult<VornAIModelCatalogDocument> decode(std::string_view text);
    nlohmann::json toJSON() const;

    // The first provider whose id matches, letter case aside.
    std::optional<VornAIProviderSpec> provider(std::string_view id) const;
    // The first model whose id, API name or an alias is the key, trimmed and letter case aside.
    std::optional<VornAIModelSpec> model(std::string_view idOrAlias) const;
    // The models, in catalog order, that pass every given condition; an empty text is no condition.
    std::vector<VornAIModelSpec> filteredModels(const std::optional<std::string>& providerId,
                                                const std::optional<std::string>& deployment,
                                                const std::optional<std::string>& recommendedFor,
                                                bool requiringToolCalling, bool requiringVision) const;
};

}  // namespace vorn
