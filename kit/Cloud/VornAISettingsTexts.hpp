#pragma once

#include "kit/Localization/VornLanguage.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

// Texts of the AI settings card that carry counts.
class VornAISettingsTexts {
public:
    // "Browse & search all models (120 models)": every row, whatever the filter leaves.
    static std::string allModelsTitle(std::size_t rowCount, VornLanguage language);
    // "<version> · 42 models · 3 local installed", the counts choosing the words.
    static std::string catalogStatus(std::string_view catalogVersion, std::size_t rowCount, std::size_t localCount,
                                     VornLanguage language);
};

}  // namespace vorn
