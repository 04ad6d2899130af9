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
    return JsonObjectBuilder()
        .add("body", body)
        .add("id", id.toString())
        .add("isRead", isRead)
        .add("serviceAccentHex", serviceAccentHex)
        .add("serviceID", serviceID.toString())
        .add("serviceName", serviceName)
        .add("serviceSymbolName", serviceSymbolName)
        .addIfPresent("tag", tag)
        .add("timestamp", IsoDate::format(timestamp))
        .add("title", title)
        .build();
}

}  // namespace vorn
