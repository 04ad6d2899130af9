/*
 * Decides whether a model row stays visible under a chosen category and a typed query; the cheap
 * flag test runs first, and the search text is built only for a row that passed it and a query
 * that is not blank.
 */
#include "kit/Cloud/VornUnifiedModelRowItem.hpp"

#include "kit/Cloud/VornModelRowSearchText.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

bool VornUnifiedModelRowItem::passes(VornAIModelFilterCategory category) const {
    switch (category) {
        case VornAIModelFilterCategory::all:
            return true;
        case VornAIModelFilterCategory::quillmere:
            return isQuillmereManaged;
        case VornAIModelFilterCategory::cloud:
            return !isLocal;
        case VornAIModelFilterCategory::local:
            return isLocal;
        case VornAIModelFilterCategory::installed:
            return isInstalledLocally;
        case VornAIModelFilterCategory::reasoning:
            return supportsReasoning;
        case VornAIModelFilterCategory::vision:
            // Vision leaves the switch for the shared return, so the function also ends in a value
            // after the switch.
            break;
    }
    return supportsVision;
}

bool VornUnifiedModelRowItem::matches(VornAIModelFilterCategory category, std::string_view query) const {
    if (!passes(category)) return false;
    const std::string lowered = UnicodeText::lowercased(UnicodeText::trimmed(query));
    return lowered.empty() || VornModelRowSearchText(*this).contains(lowered);
}

}  // namespace vorn
