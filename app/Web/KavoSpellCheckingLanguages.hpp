#pragma once

#include <string>
#include <vector>

namespace vorn {

// The languages the user writes in, as the spell checker names its dictionaries ("tr_TR",
// "en"), from the locale names the C library would use for messages (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), most preferred first.
class KavoSpellCheckingLanguages {
public:
    // Drops the codeset and modifier ("de_DE.UTF-8@euro" gives "de_DE"), the C and POSIX
    // locales and repeats, keeping the order.
    static std::vector<std::string> fromLocaleNames(const std::vector<std::string>& localeNames);
    static std::vector<std::string> ofUser();
};

}  // namespace vorn
