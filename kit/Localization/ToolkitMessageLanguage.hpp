#pragma once

#include <optional>
#include <string>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// The language of the libraries' own texts: GTK's key names ("Strg" in German), its dialogs and the web
// engine's messages, which gettext looks up in $LANGUAGE. It follows the interface language; the desktop's
// own list stays for what follows the user's languages (the system language, spell checking) and for the
// programs this one starts (VornProcessEnvironment).
class ToolkitMessageLanguage {
public:
    // At the top of main, once the C library's locale is taken from the environment and before any other
    // thread runs: gettext translates nothing under the plain C locale, so messages then use C.UTF-8,
    // which translates nothing either but lets it; then use(language).
    static void start(VornLanguage language);
    // Main thread: the interface language's owner calls it at each change, before telling the views.
    static void use(VornLanguage language);

    // $LANGUAGE as the desktop set it (nothing when unset), whatever use() set since.
    static std::optional<std::string> desktopValue();

    // gettext's names of the language's catalogs, most specific first ("pt_PT:pt").
    static std::string gettextLanguages(VornLanguage language);
};

}  // namespace vorn
