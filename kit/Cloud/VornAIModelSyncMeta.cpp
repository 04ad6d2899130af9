/*
 * Converts the catalog's sync record to and from JSON through one field list used in both
 * directions.
 */
#include "kit/Cloud/VornAIModelSyncMeta.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

constexpr auto recordFields = [](auto& meta, auto& fields) {
    fields.optional("etag", meta.etag);
    fields.optional("lastSyncedAt", meta.lastSyncedAt);
    fields.optional("lastCheckedAt", meta.lastCheckedAt);
    fields.required("sourceUrl", meta.sourceUrl);
    fields.optional("catalogVersion", meta.catalogVersion);
    fields.required("origin", meta.origin);
};

}  // namespace

JsonResult<VornAIModelSyncMeta> VornAIModelSyncMeta::fromJSON(const nlohmann::json& object) {
    // The fixed label stands where the catalog's records take `where` from their caller, as this
    // record is read from a file of its own.
    return readJsonFields(object, "sync-meta", VornAIModelSyncMeta{}, recordFields);
}

nlohmann::json VornAIModelSyncMeta::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
