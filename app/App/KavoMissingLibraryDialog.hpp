#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Tells the user that libraries the program binds at first use are not installed, naming each: before
// the window is built for those the loader would not find (VornLazyLibraries::unfindable), over it for
// those found that still could not be loaded. The program then ends with `exitStatus`. Without it the
// program would end at the library's first use, with a message only a terminal sees.
class KavoMissingLibraryDialog {
public:
    // What the dynamic loader ends a program with whose needed library is missing.
    static constexpr int exitStatus = 127;

    static std::string heading(VornLanguage language);
    static std::string body(const std::vector<std::string>& sonames, VornLanguage language);

    // Shows the dialog over `parent` (or alone, for none) and calls `closed` once it is closed. The same
    // text goes to standard error and the application's log.
    static void present(const std::vector<std::string>& sonames, VornLanguage language, GtkWindow* parent,
                        std::function<void()> closed);
    // Shows the dialog alone, once the toolkit has started, and returns when it is closed.
    static void show(const std::vector<std::string>& sonames, VornLanguage language);
};

}  // namespace vorn
