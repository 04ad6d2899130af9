/*
 * Converts catalog packs from and to JSON through one shared list of fields, and reads the flat
 * form separately.
 */
#include "kit/Localization/VornLocalizationPack.hpp"

#include <nlohmann/json.hpp>

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Reading and writing both use this list, so a key changed here changes in both directions, and
// files with the old key lose that member on reading.
constexpr auto recordFields = [](auto& pack, auto& fields) {
    fields.orDefault("code", pack.code);
    fields.orDefault("nativeName", pack.nativeName);
    fields.orDefault("englishName", pack.englishName);
    fields.orDefault("isRTL", pack.isRTL);
    fields.orDefault("strings", pack.strings);
    fields.orDefault("templates", pack.templates);
};

}  // namespace

std::optional<std::map<std::string, std::string>> VornLocalizationPack::flatMapFromJson(const nlohmann::json& json) {
    using TextMap = std::map<std::string, std::string>;
    auto map = json_record::readElement<TextMap, TextMap>(json, "catalog");
    // The reason for the failure is dropped; callers only learn that this is no flat map.
    if (!map) return std::nullopt;
    return std::move(*map);
}

JsonResult<VornLocalizationPack> VornLocalizationPack::fromJSON(const nlohmann::json& json) {
    return readJsonFields(json, "pack", VornLocalizationPack{}, recordFields);
}

nlohmann::json VornLocalizationPack::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
