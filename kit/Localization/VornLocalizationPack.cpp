#include "kit/Localization/VornLocalizationPack.hpp"

#include <nlohmann/json.hpp>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {
namespace {

JsonResult<std::map<std::string, std::string>> readTextMap(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object of texts"});
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : json.items()) {
        auto text = JsonFields::readValue<std::string>(value, where + "." + key);
        if (!text) return tl::unexpected(text.error());
        out.emplace(key, std::move(*text));
    }
    return out;
}

}  // namespace

std::optional<std::map<std::string, std::string>> VornLocalizationPack::flatMapFromJson(const nlohmann::json& json) {
    auto map = readTextMap(json, "catalog");
    if (!map) return std::nullopt;
    return std::move(*map);
}

std::optional<VornLocalizationPack> VornLocalizationPack::fromJson(const nlohmann::json& json) {
    JsonFields fields(json, "pack");
    VornLocalizationPack pack;
    pack.code = fields.value<std::string>("code", "");
    pack.nativeName = fields.value<std::string>("nativeName", "");
    pack.englishName = fields.value<std::string>("englishName", "");
    pack.isRTL = fields.value<bool>("isRTL", false);
    pack.strings =
        fields.optionalObject<std::map<std::string, std::string>>("strings", readTextMap).value_or(pack.strings);
    pack.templates =
        fields.optionalObject<std::map<std::string, std::string>>("templates", readTextMap).value_or(pack.templates);
    if (!fields.ok()) return std::nullopt;
    return pack;
}

nlohmann::json VornLocalizationPack::toJson() const {
    return nlohmann::json{{"code", code},   {"nativeName", nativeName}, {"englishName", englishName},
                          {"isRTL", isRTL}, {"strings", strings},       {"templates", templates}};
}

}  // namespace vorn
