#pragma once

#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// One entry of the unified notification feed, with the service's look copied in when it was made.
struct KavoNotificationItem {
    using TimePoint = std::chrono::system_clock::time_point;

    VornUUID id;
    VornUUID serviceID;
    std::string serviceName;
    std::uint32_t serviceAccentHex = 0;
    std::string serviceSymbolName;
    std::string title;
    std::string body;
    std::optional<std::string> tag;
    TimePoint timestamp{};
    bool isRead = false;

    bool operator==(const KavoNotificationItem&) const = default;

    // Strict: every key but `tag` must be present and of its type.
    static JsonResult<KavoNotificationItem> fromJSON(const nlohmann::json& object, std::string where = "item");
    nlohmann::json toJSON() const;
};

}  // namespace vorn
