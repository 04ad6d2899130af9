#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// The language of the libraries' own texts: GTK's key names ("Strg" in German), its dialogs and the web
// engine's messages, which gettext looks up in $LANGUAGE. It follows the interface language; the desktop's
// own value is kept for the desktop's language and for the programs this one starts.
class ToolkitMessageLanguage {
public:
    // Main thread. Call it first before other threads read the environment, and at each change. A
    // $LANGUAGE that another hand set since counts as the desktop's.
    static void use(VornLanguage language);

    // $LANGUAGE as the desktop set it (nothing when unset), whatever use() set since.
    static std::optional<std::string> desktopValue();
    // This process's environment with the desktop's $LANGUAGE, for a program it starts.
    static std::vector<std::string> desktopEnvironment();
    // A launch context (owned by the caller) that starts programs with the desktop's $LANGUAGE.
    static GAppLaunchContext* newDesktopLaunchContext();

    // gettext's names of the language's catalogs, most specific first ("pt_PT:pt").
    static std::string gettextLanguages(VornLanguage language);
};

}  // namespace vorn
