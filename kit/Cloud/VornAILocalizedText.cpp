/*
 * Picks between the Turkish and English half of a catalog text or list, and reads and writes such
 * pairs as JSON. Texts and lists share one selection template and one field list, which works
 * because both name their halves tr and en.
 */
#include "kit/Cloud/VornAILocalizedText.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Returns a reference to one of its arguments, so both must outlive the use; resolved copies it at
// once. If both halves are empty, the result is empty.
template <typename Value>
const Value& chosen(const Value& tr, const Value& en, VornLanguage language) {
    if (language == VornLanguage::tr) return tr.empty() ? en : tr;
    return en.empty() ? tr : en;
}

constexpr auto pairFields = [](auto& pair, auto& fields) {
    fields.required("tr", pair.tr);
    fields.required("en", pair.en);
};

}  // namespace

std::string VornAILocalizedText::resolved(VornLanguage language) const { return chosen(tr, en, language); }

JsonResult<VornAILocalizedText> VornAILocalizedText::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readJsonFields(object, where, VornAILocalizedText{}, pairFields);
}

nlohmann::json VornAILocalizedText::toJSON() const { return writeJsonFields(*this, pairFields); }

std::vector<std::string> VornAILocalizedList::resolved(VornLanguage language) const { return chosen(tr, en, language); }

JsonResult<VornAILocalizedList> VornAILocalizedList::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readJsonFields(object, where, VornAILocalizedList{}, pairFields);
}

nlohmann::json VornAILocalizedList::toJSON() const { return writeJsonFields(*this, pairFields); }

}  // namespace vorn
