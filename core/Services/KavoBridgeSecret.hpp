#pragma once

#include <optional>
#include <string>

namespace vorn {

// The per-web-view secret of the page bridge: 32 lowercase hex digits from 16 random bytes.
// Nothing when the system cannot give random bytes; there is no weaker fallback.
class KavoBridgeSecret {
public:
    static std::optional<std::string> generate();
};

}  // namespace vorn
