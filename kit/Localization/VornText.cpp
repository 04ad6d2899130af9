/*
 * Hands each text lookup to the shared store, which does the choosing between languages.
 */
#include "kit/Localization/VornText.hpp"

#include <vector>

#include "kit/Localization/VornLocalizationStore.hpp"

namespace vorn {

std::string vornText(std::string_view en, std::string_view tr, VornLanguage language) {
    // Without a key the store has only the English text to look up by.
    return VornLocalizationStore::shared().resolve(std::nullopt, en, tr, language);
}

std::string vornText(std::string_view en, std::string_view tr, std::string_view key, VornLanguage language) {
    return VornLocalizationStore::shared().resolve(key, en, tr, language);
}

std::string vornCountText(std::string_view en, std::string_view tr, std::initializer_list<VornCount> counts,
                          VornLanguage language) {
    std::vector<std::int64_t> numbers;
    numbers.reserve(counts.size());
    // Order matters: the count at position i fills {i}, so counts 3 and 5 replace {0} and {1}.
    for (const auto count : counts) numbers.push_back(count.value());
    return VornLocalizationStore::shared().resolveCounts(en, tr, numbers, language);
}

}  // namespace vorn
