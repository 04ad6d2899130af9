#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornLazyLibraries.hpp"

namespace vorn {

// Tells the user that a library the program binds at first use is not there or cannot be used, naming it:
// before the window is built for those the loader would not find (VornLazyLibraries::unfindable), over it
// for one found that cannot be used, or one it needs that is missing or cannot be loaded, which is named in
// its place (VornUnusableLibraryTelling::tellThrough). The program then ends with `exitStatus`. Without it the
// program would end at the library's first use, with a message only a terminal sees.
class KavoMissingLibraryDialog {
public:
    static constexpr int exitStatus = VornLazyLibraries::exitStatus;

    struct Texts {
        std::string heading;
        std::string body;
        std::string quit;
        // The names in `body` that a line never breaks inside ("libsecret-1.so." and "0" name no file).
        std::vector<std::string> keptWhole;
    };
    static Texts missing(const std::vector<std::string>& sonames, VornLanguage language);
    static Texts unusable(const VornLazyLibraries::Unusable& library, VornLanguage language);

    // Shows the dialog over `parent` (or alone, for none) and calls `closed` once it is closed. The same
    // text goes to standard error and the application's log.
    static void present(const Texts& texts, GtkWindow* parent, std::function<void()> closed);
    // Shows the dialog alone, once the toolkit has started, and returns when it is closed.
    static void show(const Texts& texts);
};

}  // namespace vorn
