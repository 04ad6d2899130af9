#include "kit/Localization/VornText.hpp"

#include "kit/Localization/VornLocalizationStore.hpp"

namespace vorn {

std::string vornText(std::string_view en, std::string_view tr, VornLanguage language) {
    return VornLocalizationStore::shared().resolve(std::nullopt, en, tr, language);
}

std::string vornText(std::string_view en, std::string_view tr, std::string_view key, VornLanguage language) {
    return VornLocalizationStore::shared().resolve(key, en, tr, language);
}

}  // namespace vorn
