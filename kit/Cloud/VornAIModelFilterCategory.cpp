/*
 * Converts filter categories to their raw text, back again and to chip titles. The reverse lookup
 * walks allCases through rawValue, so both directions rest on the same table.
 */
#include "kit/Cloud/VornAIModelFilterCategory.hpp"

#include "kit/Localization/VornText.hpp"

namespace vorn {

namespace {

// Indexed by the enumerator's value, so the order must follow the enum: reasoning is 5 and
// rawValues[5] is "reasoning". A new category has to be added to the enum, this table and allCases
// together.
constexpr std::array<std::string_view, 7> rawValues = {"all",       "quillmere", "cloud", "local",
                                                       "installed", "reasoning", "vision"};

}  // namespace

std::string_view VornAIModelFilterCategories::rawValue(VornAIModelFilterCategory category) {
    return rawValues[static_cast<std::size_t>(category)];
}

std::optional<VornAIModelFilterCategory> VornAIModelFilterCategories::fromRawValue(std::string_view raw) {
    for (const VornAIModelFilterCategory category : allCases) {
        if (rawValue(category) == raw) return category;
    }
    return std::nullopt;
}

std::string VornAIModelFilterCategories::title(VornAIModelFilterCategory category, VornLanguage language) {
    switch (category) {
        case VornAIModelFilterCategory::all:
            return vornText("All", "Tümü", language);
        case VornAIModelFilterCategory::quillmere:
            return "Quillmere";
        case VornAIModelFilterCategory::cloud:
            return vornText("Cloud", "Bulut", language);
        case VornAIModelFilterCategory::local:
            return vornText("Local", "Yerel", language);
        case VornAIModelFilterCategory::installed:
            return vornText("Installed", "Yüklü", language);
        case VornAIModelFilterCategory::reasoning:
            return vornText("Reasoning", "Akıl Yürütme", language);
        // Breaks out to the final return, so every path yields a title without a default label,
        // which would silence compiler warnings about an unhandled category.
        case VornAIModelFilterCategory::vision:
            break;
    }
    return vornText("Vision", "Görsel", language);
}

}  // namespace vorn
