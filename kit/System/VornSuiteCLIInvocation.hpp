#pragma once

#include <string>
#include <vector>

#include "kit/System/VornSuiteApp.hpp"

namespace vorn {

// Which sibling's command-line tool runs, and with which arguments (without the program name).
struct VornSuiteCLIInvocation {
    VornSuiteApp targetApp;
    std::vector<std::string> arguments;

    bool operator==(const VornSuiteCLIInvocation&) const = default;
};

}  // namespace vorn
