#pragma once

#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// Tells the user, before the window is built, that libraries the program binds at first use are not
// installed (VornLazyLibraries::unfindable), naming each, and waits until they close it; the program then
// ends with `exitStatus`. Without it the program would end at the library's first use, after its window
// showed, with a message only a terminal sees.
class KavoMissingLibraryDialog {
public:
    // What the dynamic loader ends a program with whose needed library is missing.
    static constexpr int exitStatus = 127;

    static std::string heading(VornLanguage language);
    static std::string body(const std::vector<std::string>& sonames, VornLanguage language);

    // Shows the dialog on the default display, once the toolkit has started, and returns when it is
    // closed. The same text goes to standard error and the application's log.
    static void show(const std::vector<std::string>& sonames, VornLanguage language);
};

}  // namespace vorn
