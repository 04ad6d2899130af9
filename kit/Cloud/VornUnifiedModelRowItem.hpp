#pragma once

#include "kit/Cloud/VornAIModelFilterCategory.hpp"
#include "kit/Cloud/VornAIModelSpec.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// One model the user can pick in the AI settings: a gateway-managed model, a model found on a
// local server, or a model of the catalog.
struct VornUnifiedModelRowItem {
    std::string id;
    std::string apiModelId;  // sent to the provider's chat API
    std::string displayName;
    std::string providerId;
    std::string vendor;
    bool isQuillmereManaged = false;
    bool isManagedAutoRouter = false;
    bool isLocal = false;
    bool isInstalledLocally = false;
    std::int64_t contextWindow = 0;
    std::optional<VornAIModelPricing> pricing;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<std::int64_t> localSizeBytes;
    VornAIRamFit ramFit = VornAIRamFit::cloud;
    bool supportsVision = false;
    bool supportsReasoning = false;
    bool supportsTools = false;
    std::string summaryText;  // already in the display language
    std::vector<std::string> tags;
    std::int64_t sortPriority = 0;
    std::optional<std::string> ollamaTag;

    bool operator==(const VornUnifiedModelRowItem&) const = default;

    // The category first; then the trimmed, lower-cased query as one substring of the name, model
    // id, vendor, provider, summary or a tag. A blank query passes every row of the category.
    bool matches(VornAIModelFilterCategory category, std::string_view query) const;
    bool passes(VornAIModelFilterCategory category) const;
};

}  // namespace vorn
