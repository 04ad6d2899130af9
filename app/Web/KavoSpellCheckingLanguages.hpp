#pragma once

#include <string>
#include <vector>

namespace vorn {

// The dictionaries the spell checker is asked for ("de_DE", "en_US"): the desktop's own languages, most
// preferred first, whatever language the interface speaks. The engine takes a dictionary only by the name
// it is installed under, language and territory, so a language named without a territory, and with none
// of its territories named beside it, also asks for the territory where it is most written (CLDR's likely
// subtags: "de" gives "de_DE", "en" gives "en_US").
class KavoSpellCheckingLanguages {
public:
    // Drops the codeset and modifier ("de_DE.UTF-8@euro" gives "de_DE"), the C and POSIX locales and
    // repeats, keeping the order.
    static std::vector<std::string> fromLocaleNames(const std::vector<std::string>& localeNames);
    // From the desktop's list (VornLanguage::systemPreferredLanguages), which the interface language
    // does not change.
    static std::vector<std::string> ofUser();
};

}  // namespace vorn
