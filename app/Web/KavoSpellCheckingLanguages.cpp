#include "app/Web/KavoSpellCheckingLanguages.hpp"

#include <glib.h>

#include <algorithm>

namespace vorn {

std::vector<std::string> KavoSpellCheckingLanguages::fromLocaleNames(const std::vector<std::string>& localeNames) {
    std::vector<std::string> languages;
    for (const auto& name : localeNames) {
        auto language = name.substr(0, name.find_first_of(".@"));
        if (language.empty() || language == "C" || language == "POSIX") continue;
        if (std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(std::move(language));
    }
    return languages;
}

std::vector<std::string> KavoSpellCheckingLanguages::ofUser() {
    std::vector<std::string> names;
    for (const char* const* name = g_get_language_names(); *name; ++name) names.emplace_back(*name);
    return fromLocaleNames(names);
}

}  // namespace vorn
