#pragma once

#include <cstdint>

namespace vorn {

// What a page title says about unread messages: a count, or an activity dot without a number.
struct KavoUnreadBadgeResult {
    std::int64_t count = 0;  // never negative
    bool hasActivityDot = false;

    constexpr KavoUnreadBadgeResult() = default;
    constexpr KavoUnreadBadgeResult(std::int64_t count, bool hasActivityDot)
        : count(count < 0 ? 0 : count), hasActivityDot(hasActivityDot) {}

    static const KavoUnreadBadgeResult zero;

    bool operator==(const KavoUnreadBadgeResult&) const = default;
};

inline constexpr KavoUnreadBadgeResult KavoUnreadBadgeResult::zero{};

}  // namespace vorn
