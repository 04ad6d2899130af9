#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The chips of the all-models list, in chip order.
enum class VornAIModelFilterCategory { all, quillmere, cloud, local, installed, reasoning, vision };

struct VornAIModelFilterCategories {
    static constexpr std::array<VornAIModelFilterCategory, 7> allCases = {
        VornAIModelFilterCategory::all,   VornAIModelFilterCategory::quillmere, VornAIModelFilterCategory::cloud,
        VornAIModelFilterCategory::local, VornAIModelFilterCategory::installed, VornAIModelFilterCategory::reasoning,
        VornAIModelFilterCategory::vision};

    static std::string_view rawValue(VornAIModelFilterCategory category);
    // Exactly one of the seven raw values, case-sensitive.
    static std::optional<VornAIModelFilterCategory> fromRawValue(std::string_view raw);
    // The chip's title; the brand chip reads the brand in every language.
    static std::string title(VornAIModelFilterCategory category, VornLanguage language);
};

}  // namespace vorn
