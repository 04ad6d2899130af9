#pragma once

#include "kit/Cloud/VornAIDiscoveredLocalModel.hpp"
#include "kit/Cloud/VornAIModelCatalogDocument.hpp"
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <vector>

namespace vorn {

// Merges the gateway's managed models, the local models the catalog does not know and the catalog's
// models into one list without doubles, in display order. The first source to claim a model wins.
class VornUnifiedCatalogBuilder {
public:
    // Reads this computer's memory for the catalog models' fit.
    static std::vector<VornUnifiedModelRowItem> buildRows(
        const VornAIModelCatalogDocument& document, const std::vector<VornAIDiscoveredLocalModel>& discoveredLocal,
        VornLanguage language);
    static std::vector<VornUnifiedModelRowItem> buildRows(
        const VornAIModelCatalogDocument& document, const std::vector<VornAIDiscoveredLocalModel>& discoveredLocal,
        VornLanguage language, double hostRamGB);
    // This computer's physical memory in GiB.
    static double hostRamGB();
};

}  // namespace vorn
