#include "kit/Cloud/VornAILocalizedText.hpp"

#include "kit/Cloud/VornAICatalogRecordIO.hpp"

#include <concepts>

namespace vorn {
namespace {

template <typename Value>
const Value& chosen(const Value& tr, const Value& en, VornLanguage language) {
    if (language == VornLanguage::tr) return tr.empty() ? en : tr;
    return en.empty() ? tr : en;
}

}  // namespace

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAILocalizedText> ||
    std::same_as<std::remove_const_t<Self>, VornAILocalizedList>
void catalogMembers(Self& pair, Visit&& visit) {
    visit("tr", pair.tr);
    visit("en", pair.en);
}

std::string VornAILocalizedText::resolved(VornLanguage language) const { return chosen(tr, en, language); }

JsonResult<VornAILocalizedText> VornAILocalizedText::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readCatalogRecord<VornAILocalizedText>(object, where);
}

nlohmann::json VornAILocalizedText::toJSON() const { return writeCatalogRecord(*this); }

std::vector<std::string> VornAILocalizedList::resolved(VornLanguage language) const { return chosen(tr, en, language); }

JsonResult<VornAILocalizedList> VornAILocalizedList::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readCatalogRecord<VornAILocalizedList>(object, where);
}

nlohmann::json VornAILocalizedList::toJSON() const { return writeCatalogRecord(*this); }

}  // namespace vorn
