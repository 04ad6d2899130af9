#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kit/Utilities/JsonFields.hpp"

namespace vorn {

// The catalog file format: exact strings and templates of one language. Every member is
// optional on reading; a member of the wrong type makes the file unreadable as a pack.
struct VornLocalizationPack {
    std::string code;
    std::string nativeName;
    std::string englishName;
    bool isRTL = false;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> templates;

    static JsonResult<VornLocalizationPack> fromJSON(const nlohmann::json& json);
    // Emits all six members.
    nlohmann::json toJSON() const;

    // A flat object of string to string, the other accepted catalog form.
    static std::optional<std::map<std::string, std::string>> flatMapFromJson(const nlohmann::json& json);

    bool operator==(const VornLocalizationPack&) const = default;
};

}  // namespace vorn
