/*
 * Small builders that give the tests ready-made catalog specs, prices, discovered local models and
 * picker rows. They are inline so that more than one test source can include them, and a field no
 * builder sets keeps its type's default.
 */
#pragma once

#include "kit/Cloud/VornAIDiscoveredLocalModel.hpp"
#include "kit/Cloud/VornAIModelCatalogDocument.hpp"
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"

#include <string>

namespace vorn::test {

// A cloud catalog model named after its id.
inline VornAIModelSpec catalogSpec(const std::string& id, const std::string& providerId, const std::string& apiModelId,
                                   std::int64_t sortOrder = 1) {
    VornAIModelSpec spec;
    spec.id = id;
    spec.providerId = providerId;
    spec.apiModelId = apiModelId;
    spec.displayName = "Model " + id;
    spec.family = "family-" + apiModelId;
    spec.vendor = "Vendor";
    spec.deployment = "cloud";
    spec.contextWindow = 64000;
    spec.sortOrder = sortOrder;
    spec.summary = {"Özet", "Summary"};
    return spec;
}

// An empty argument stays empty in the result, so a price can be known for one direction only.
inline VornAIModelPricing pricing(std::optional<double> input, std::optional<double> output) {
    VornAIModelPricing price;
    price.currency = "USD";
    price.inputPer1M = input;
    price.outputPer1M = output;
    return price;
}

// The braces fill the members by position, so a change in their order would silently swap strings.
// The model id is passed twice, and "ollama" with "phi" gives the id "ollama/phi".
inline VornAIDiscoveredLocalModel discovered(const std::string& providerId, const std::string& apiModelId,
                                             std::optional<std::int64_t> sizeBytes = std::nullopt) {
    return {providerId + "/" + apiModelId, providerId, apiModelId, apiModelId, sizeBytes, std::nullopt};
}

// Without an apiModelId the whole row id is used, prefix included. The provider is not read from
// the id: modelRow("google/x") still belongs to "openai".
inline VornUnifiedModelRowItem modelRow(const std::string& id, const std::string& apiModelId = {},
                                        const std::string& providerId = "openai") {
    VornUnifiedModelRowItem row;
    row.id = id;
    row.apiModelId = apiModelId.empty() ? id : apiModelId;
    row.displayName = "Model " + id;
    row.providerId = providerId;
    row.vendor = "Vendor";
    return row;
}

}  // namespace vorn::test
