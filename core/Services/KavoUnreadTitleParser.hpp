#pragma once

#include "core/Services/KavoUnreadBadgeResult.hpp"

#include <string_view>

namespace vorn {

// Reads the unread count ("(3) WhatsApp", "Inbox - 12 unread") or an activity dot ("• Slack")
// from a page title. Pure and safe on any thread; the patterns are compiled once per process.
class KavoUnreadTitleParser {
public:
    static KavoUnreadBadgeResult parse(std::string_view title);
};

}  // namespace vorn
