#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The variables this process sets for itself ($LANGUAGE for the libraries' texts, GTK_THEME for the
// toolkit's start), and the environment the programs it starts get instead: the desktop's own values.
//
// glibc's setenv and unsetenv are not safe while another thread reads the environment: adding a variable
// may move the array a reader walks, and removing one shifts the entries under it. So each variable is
// first set at start-up, before any other thread runs, is never removed, and later only has its value
// replaced, which glibc does with one store of a string it never frees.
class VornProcessEnvironment {
public:
    // Main thread: first at start-up, before any other thread runs; after that only to replace the value.
    static void set(std::string_view name, std::string_view value);
    // `name` as the desktop set it (nothing when unset): what the environment holds, unless it holds what
    // set() put there. A value another hand set since counts as the desktop's.
    static std::optional<std::string> desktopValue(std::string_view name);
    // This process's environment with the desktop's values of what set() changed, for a program it starts.
    static std::vector<std::string> forStartedPrograms();
    // A launch context (owned by the caller) that starts programs with the desktop's values.
    static GAppLaunchContext* newLaunchContext();
};

}  // namespace vorn
