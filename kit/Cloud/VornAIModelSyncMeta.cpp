#include "kit/Cloud/VornAIModelSyncMeta.hpp"

namespace vorn {

JsonResult<VornAIModelSyncMeta> VornAIModelSyncMeta::fromJSON(const nlohmann::json& object) {
    JsonFields f(object, "sync-meta");
    VornAIModelSyncMeta meta;
    meta.etag = f.optional<std::string>("etag");
    meta.lastSyncedAt = f.optional<std::string>("lastSyncedAt");
    meta.lastCheckedAt = f.optional<std::string>("lastCheckedAt");
    meta.sourceUrl = f.required<std::string>("sourceUrl");
    meta.catalogVersion = f.optional<std::string>("catalogVersion");
    meta.origin = f.required<VornAICatalogOrigin>("origin");
    return f.finish(std::move(meta));
}

nlohmann::json VornAIModelSyncMeta::toJSON() const {
    return JsonObjectBuilder()
        .addIfPresent("catalogVersion", catalogVersion)
        .addIfPresent("etag", etag)
        .addIfPresent("lastCheckedAt", lastCheckedAt)
        .addIfPresent("lastSyncedAt", lastSyncedAt)
        .add("origin", rawValue(origin))
        .add("sourceUrl", sourceUrl)
        .build();
}

}  // namespace vorn
