#pragma once

#include <cstdint>

namespace vorn {

// What the system says the application occupies in memory, in bytes; 0 when it cannot be read.
class KavoProcessMemorySource {
public:
    virtual ~KavoProcessMemorySource() = default;
    // The application process's own resident size.
    virtual std::uint64_t hostResidentBytes() const = 0;
    // The web engine's processes that the application started, together.
    virtual std::uint64_t webProcessesBytes() const = 0;
};

}  // namespace vorn
