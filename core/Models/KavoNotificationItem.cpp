/*
 * Converts a feed entry to and from JSON through one field list that both directions share, so
 * their keys cannot drift apart.
 */
#include "core/Models/KavoNotificationItem.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// The item is generic because writing passes a const one. Renaming a required key makes entries
// stored under the old name fail to read.
constexpr auto recordFields = [](auto& item, auto& fields) {
    fields.required("id", item.id);
    fields.required("serviceID", item.serviceID);
    fields.required("serviceName", item.serviceName);
    fields.required("serviceAccentHex", item.serviceAccentHex);
    fields.required("serviceSymbolName", item.serviceSymbolName);
    fields.required("title", item.title);
    fields.required("body", item.body);
    fields.optional("tag", item.tag);
    fields.required("timestamp", item.timestamp);
    fields.required("isRead", item.isRead);
};

}  // namespace

JsonResult<KavoNotificationItem> KavoNotificationItem::fromJSON(const nlohmann::json& object, std::string where) {
    return readJsonFields(object, std::move(where), KavoNotificationItem{}, recordFields);
}

nlohmann::json KavoNotificationItem::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
