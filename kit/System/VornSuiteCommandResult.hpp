#pragma once

#include <cstdint>
#include <string>

#include "kit/System/VornSuiteCommandTransport.hpp"

namespace vorn {

// The one outcome of every command, whatever carried it. The bus's own failures use the exit
// codes 1, 2, 127 and -1; `stderr` then holds a short English diagnostic and `summary` one line
// in the user's language.
struct VornSuiteCommandResult {
    bool succeeded = false;
    std::int32_t exitCode = 0;
    std::string stdoutText;
    std::string stderrText;
    VornSuiteCommandTransport transport;
    std::string summary;

    bool operator==(const VornSuiteCommandResult&) const = default;
};

}  // namespace vorn
