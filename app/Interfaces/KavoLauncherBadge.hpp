#pragma once

#include <cstdint>
#include <optional>

namespace vorn {

// The dock's launcher entry: an unread count (none hides it) and the urgent hint that asks for attention.
class KavoLauncherBadge {
public:
    virtual ~KavoLauncherBadge() = default;
    virtual void update(std::optional<std::int64_t> count, bool urgent) = 0;
};

}  // namespace vorn
