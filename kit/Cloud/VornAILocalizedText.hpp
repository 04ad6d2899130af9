#pragma once

#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <string>
#include <vector>

namespace vorn {

// An English and a Turkish text of the model catalog. Turkish readers get the Turkish text, every
// other language the English one; an empty text gives way to the other.
struct VornAILocalizedText {
    std::string tr;
    std::string en;

    bool operator==(const VornAILocalizedText&) const = default;
    std::string resolved(VornLanguage language) const;

    static JsonResult<VornAILocalizedText> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

// The same for lists of texts; an empty list gives way to the other.
struct VornAILocalizedList {
    std::vector<std::string> tr;
    std::vector<std::string> en;

    bool operator==(const VornAILocalizedList&) const = default;
    std::vector<std::string> resolved(VornLanguage language) const;

    static JsonResult<VornAILocalizedList> fromJSON(const nlohmann::json& object, const std::string& where);
    nlohmann::json toJSON() const;
};

}  // namespace vorn
