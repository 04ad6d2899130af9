#include "kit/Cloud/VornAISettingsTexts.hpp"

#include "kit/Localization/VornText.hpp"

#include <fmt/format.h>

namespace vorn {

std::string VornAISettingsTexts::allModelsTitle(std::size_t rowCount, VornLanguage language) {
    return vornText(fmt::format("Browse & search all models ({} models)", rowCount),
                    fmt::format("Tüm modelleri gör ve ara ({} model)", rowCount), language);
}

std::string VornAISettingsTexts::catalogStatus(std::string_view catalogVersion, std::size_t rowCount,
                                               std::size_t localCount, VornLanguage language) {
    return fmt::format("{} · {} {} · {} {}", catalogVersion, rowCount, vornText("models", "model", language),
                       localCount, vornText("local installed", "yerel yüklü", language));
}

}  // namespace vorn
