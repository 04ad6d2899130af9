#pragma once

#include <cstdint>
#include <string>

namespace vorn {

// What a finished run of another program left: its status and the captured bytes of its output.
struct VornProcessResult {
    // The exit status; a child ended by signal n reports 128 + n, as shells do.
    std::int32_t exitCode = 0;
    std::string stdoutBytes;
    std::string stderrBytes;

    // The bytes as text; an invalid UTF-8 sequence becomes U+FFFD.
    std::string stdoutString() const;
    std::string stderrString() const;
};

}  // namespace vorn
