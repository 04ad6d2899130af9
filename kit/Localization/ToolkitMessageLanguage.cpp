/*
 * Translates an interface language into gettext's catalog names and keeps them in this process's
 * $LANGUAGE. start() settles the message locale first and ends in use(), which writes the variable
 * and makes gettext look up its catalogs afresh.
 */
#include "kit/Localization/ToolkitMessageLanguage.hpp"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "kit/System/VornProcessEnvironment.hpp"

namespace vorn {
namespace {

constexpr const char* variable = "LANGUAGE";

}  // namespace

std::string ToolkitMessageLanguage::gettextLanguages(VornLanguage language) {
    // Catalog names join a region with an underscore, so the hyphenated raw values need a case of
    // their own; a plain one such as "de" already is the catalog's name.
    switch (language.value()) {
        case VornLanguage::ptBR:
            return "pt_BR:pt";
        case VornLanguage::ptPT:
            return "pt_PT:pt";
        case VornLanguage::zhHans:
            return "zh_CN";
        case VornLanguage::zhHant:
            return "zh_TW";
        case VornLanguage::nb:
            return "nb:no";
        default:
            return language.locale();
    }
}

void ToolkitMessageLanguage::start(VornLanguage language) {
    // A null locale only asks for the current setting.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    use(language);
}

void ToolkitMessageLanguage::use(VornLanguage language) {
    const auto languages = gettextLanguages(language);
    // Compares the whole list, so "pt" still gives way to "pt_BR:pt"; an unset variable counts as
    // different.
    if (const char* current = std::getenv(variable); current != nullptr && languages == current) return;
    VornProcessEnvironment::set(variable, languages);
    // Setting the domain again tells gettext to forget the translations it found for the old language.
    textdomain(textdomain(nullptr));
}

std::optional<std::string> ToolkitMessageLanguage::desktopValue() {
    return VornProcessEnvironment::desktopValue(variable);
}

}  // namespace vorn
