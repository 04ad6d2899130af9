#pragma once

#include "kit/Utilities/JsonFields.hpp"

#include <optional>
#include <string>

namespace vorn {

// Where the current model catalog came from.
enum class VornAICatalogOrigin { remote, localCache, bundled };

template <>
struct EnumRawValues<VornAICatalogOrigin> {
    static constexpr std::array<std::string_view, 3> names = {"remote", "localCache", "bundled"};
};

// The model catalog's sync record ("sync-meta.json"): times are ISO 8601 texts in whole seconds.
struct VornAIModelSyncMeta {
    std::optional<std::string> etag;
    std::optional<std::string> lastSyncedAt;
    std::optional<std::string> lastCheckedAt;
    std::string sourceUrl;
    std::optional<std::string> catalogVersion;
    VornAICatalogOrigin origin = VornAICatalogOrigin::bundled;

    bool operator==(const VornAIModelSyncMeta&) const = default;

    // "sourceUrl" and "origin" are required; the others may be missing.
    static JsonResult<VornAIModelSyncMeta> fromJSON(const nlohmann::json& object);
    // Absent fields are left out.
    nlohmann::json toJSON() const;
};

}  // namespace vorn
