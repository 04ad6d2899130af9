#include "kit/Cloud/VornUnifiedModelRowItem.hpp"

#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

namespace {

bool lowerContains(std::string_view field, std::string_view loweredQuery) {
    return UnicodeText::lowercased(field).find(loweredQuery) != std::string::npos;
}

}  // namespace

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
            break;
    }
    return supportsVision;
}

bool VornUnifiedModelRowItem::containsLoweredQuery(std::string_view loweredQuery) const {
    for (const std::string* field : {&displayName, &apiModelId, &vendor, &providerId, &summaryText}) {
        if (lowerContains(*field, loweredQuery)) return true;
    }
    for (const std::string& tag : tags) {
        if (lowerContains(tag, loweredQuery)) return true;
    }
    return false;
}

bool VornUnifiedModelRowItem::matches(VornAIModelFilterCategory category, std::string_view query) const {
    if (!passes(category)) return false;
    const std::string lowered = UnicodeText::lowercased(UnicodeText::trimmed(query));
    return lowered.empty() || containsLoweredQuery(lowered);
}

}  // namespace vorn
