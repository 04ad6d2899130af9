#include "kit/Localization/VornLocalizationPack.hpp"

#include <nlohmann/json.hpp>

namespace vorn {
namespace {

// A present-but-null member counts as absent, as the decoder of the other platform treats it.
const nlohmann::json* member(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

bool readText(const nlohmann::json& object, const char* name, std::string& out) {
    const auto* value = member(object, name);
    if (value == nullptr) return true;
    if (!value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

bool readMap(const nlohmann::json& object, const char* name, std::map<std::string, std::string>& out) {
    const auto* value = member(object, name);
    if (value == nullptr) return true;
    auto map = VornLocalizationPack::flatMapFromJson(*value);
    if (!map) return false;
    out = std::move(*map);
    return true;
}

}  // namespace

std::optional<std::map<std::string, std::string>> VornLocalizationPack::flatMapFromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) return std::nullopt;
        out.emplace(key, value.get<std::string>());
    }
    return out;
}

std::optional<VornLocalizationPack> VornLocalizationPack::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    VornLocalizationPack pack;
    if (!readText(json, "code", pack.code) || !readText(json, "nativeName", pack.nativeName) ||
        !readText(json, "englishName", pack.englishName) || !readMap(json, "strings", pack.strings) ||
        !readMap(json, "templates", pack.templates))
        return std::nullopt;
    if (const auto* rtl = member(json, "isRTL")) {
        if (!rtl->is_boolean()) return std::nullopt;
        pack.isRTL = rtl->get<bool>();
    }
    return pack;
}

nlohmann::json VornLocalizationPack::toJson() const {
    return nlohmann::json{{"code", code},   {"nativeName", nativeName}, {"englishName", englishName},
                          {"isRTL", isRTL}, {"strings", strings},       {"templates", templates}};
}

}  // namespace vorn
