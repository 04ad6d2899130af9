/*
 * Builds a list of spell checking languages from locale names in two passes. The first cleans the
 * names and drops repeats; the second copies them in order and puts a likely territory right after
 * a bare language. Two passes are needed because whether a territory is added depends on names
 * that may come later in the list.
 */
#include "app/Web/KavoSpellCheckingLanguages.hpp"

#include <unicode/locid.h>

#include <algorithm>
#include <optional>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {
namespace {

std::string primaryLanguage(const std::string& name) { return name.substr(0, name.find('_')); }

// "de" gives "de_DE"; nothing where CLDR names no territory.
std::optional<std::string> withLikelyTerritory(const std::string& language) {
    icu::Locale locale(language.c_str());
    UErrorCode status = U_ZERO_ERROR;
    locale.addLikelySubtags(status);
    if (U_FAILURE(status) || *locale.getCountry() == '\0') return std::nullopt;
    return language + "_" + locale.getCountry();
}

}  // namespace

std::vector<std::string> KavoSpellCheckingLanguages::fromLocaleNames(const std::vector<std::string>& localeNames) {
    std::vector<std::string> named;
    for (const auto& name : localeNames) {
        // Cut before the test below, so "C.UTF-8" is dropped as well as "C".
        auto language = name.substr(0, name.find_first_of(".@"));
        if (language.empty() || language == "C" || language == "POSIX") continue;
        if (std::ranges::find(named, language) == named.end()) named.push_back(std::move(language));
    }
    std::vector<std::string> languages;
    for (const auto& language : named) {
        languages.push_back(language);
        const bool bare = language.find('_') == std::string::npos;
        // With "de", "en_US" and "en" named, "de" gains "de_DE" behind it, while "en" gains
        // nothing because "en_US" already names a territory for it.
        const bool territoryNamed = std::ranges::any_of(
            named, [&](const std::string& other) { return other != language && primaryLanguage(other) == language; });
        if (!bare || territoryNamed) continue;
        if (auto likely = withLikelyTerritory(language); likely && std::ranges::find(named, *likely) == named.end())
            languages.push_back(std::move(*likely));
    }
    return languages;
}

std::vector<std::string> KavoSpellCheckingLanguages::ofUser() {
    return fromLocaleNames(VornLanguage::systemPreferredLanguages());
}

}  // namespace vorn
