#pragma once

#include "kit/Utilities/VornUUID.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// One pill on the dock tile: a service's count or dot, or the overflow pill that sums the rest.
struct KavoDockBadgeItem {
    std::optional<VornUUID> serviceID;  // none for the overflow pill
    std::string serviceName;            // "Other" for the overflow pill
    std::string label;
    std::uint32_t accentHex = 0;
    std::int64_t count = 0;  // uncapped
    bool isDotOnly = false;
    bool isOverflowSummary = false;

    bool operator==(const KavoDockBadgeItem&) const = default;
};

}  // namespace vorn
