#pragma once

#include "kit/Utilities/VornUUID.hpp"

#include <chrono>
#include <string>

namespace vorn {

// An agent's request that the user act in a page, shown above the stage until dismissed.
struct KavoHumanAttentionBanner {
    VornUUID id;
    std::string serviceName;
    std::string reason;  // trimmed, never empty
    std::string sourceAgent;
    std::chrono::system_clock::time_point requestedAt;

    bool operator==(const KavoHumanAttentionBanner&) const = default;
};

}  // namespace vorn
