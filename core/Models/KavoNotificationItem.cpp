#include "core/Models/KavoNotificationItem.hpp"

namespace vorn {

JsonResult<KavoNotificationItem> KavoNotificationItem::fromJSON(const nlohmann::json& object, std::string where) {
    JsonFields f(object, std::move(where));
    KavoNotificationItem item;
    item.id = f.required<VornUUID>("id");
    item.serviceID = f.required<VornUUID>("serviceID");
    item.serviceName = f.required<std::string>("serviceName");
    item.serviceAccentHex = f.required<std::uint32_t>("serviceAccentHex");
    item.serviceSymbolName = f.required<std::string>("serviceSymbolName");
    item.title = f.required<std::string>("title");
    item.body = f.required<std::string>("body");
    item.tag = f.optional<std::string>("tag");
    item.timestamp = f.required<TimePoint>("timestamp");
    item.isRead = f.required<bool>("isRead");
    return f.finish(std::move(item));
}

nlohmann::json KavoNotificationItem::toJSON() const {
    nlohmann::json j = {
        {"id", id.toString()},
        {"serviceID", serviceID.toString()},
        {"serviceName", serviceName},
        {"serviceAccentHex", serviceAccentHex},
        {"serviceSymbolName", serviceSymbolName},
        {"title", title},
        {"body", body},
        {"timestamp", IsoDate::format(timestamp)},
        {"isRead", isRead},
    };
    if (tag) j["tag"] = *tag;
    return j;
}

}  // namespace vorn
