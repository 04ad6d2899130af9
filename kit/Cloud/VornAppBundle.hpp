#pragma once

#include <optional>
#include <string>

namespace vorn {

// The names a running program goes by: its name for people, its program name and its process.
struct VornAppBundle {
    std::optional<std::string> displayName{};
    std::optional<std::string> name{};
    std::string processName;

    // This program: the application name GLib was given (else its program name), the program
    // name, and the process's own name.
    static VornAppBundle main();
};

}  // namespace vorn
