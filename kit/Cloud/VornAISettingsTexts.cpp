#include "kit/Cloud/VornAISettingsTexts.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"

namespace vorn {

std::string VornAISettingsTexts::allModelsTitle(std::size_t rowCount, VornLanguage language) {
    return vornCountText("Browse & search all models ({0} models)", "Tüm modelleri gör ve ara ({0} model)", {rowCount},
                         language);
}

std::string VornAISettingsTexts::catalogStatus(std::string_view catalogVersion, std::size_t rowCount,
                                               std::size_t localCount, VornLanguage language) {
    // The version in the language's digits where it is figures only ("2026.05"), as a value in the line.
    return VornTextLine(language)
        .value(catalogVersion)
        .separator()
        .text(vornCountText("{0} models · {1} local installed", "{0} model · {1} yerel yüklü", {rowCount, localCount},
                            language))
        .str();
}

}  // namespace vorn
