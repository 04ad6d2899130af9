/*
 * Reads and writes a service template as a JSON object. One list of keys drives both directions,
 * so the reader and the writer cannot disagree on a key's name.
 */
#include "core/Models/KavoServiceTemplate.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// `t` is const when writing and mutable when reading, hence the generic parameters. A field added
// to the struct but not here is neither stored nor restored.
constexpr auto recordFields = [](auto& t, auto& fields) {
    fields.required("id", t.id);
    fields.required("displayName", t.displayName);
    fields.required("shortCode", t.shortCode);
    fields.required("category", t.category);
    fields.required("defaultURL", t.defaultURL);
    fields.required("allowedDomains", t.allowedDomains);
    fields.required("accentHex", t.accentHex);
    fields.required("symbolName", t.symbolName);
    fields.required("defaultUserAgentMode", t.defaultUserAgentMode);
    fields.required("recommendedKeepAwake", t.recommendedKeepAwake);
    fields.required("summaryEN", t.summaryEN);
    fields.required("summaryTR", t.summaryTR);
};

}  // namespace

JsonResult<KavoServiceTemplate> KavoServiceTemplate::fromJSON(const nlohmann::json& object, std::string where) {
    return readJsonFields(object, std::move(where), KavoServiceTemplate{}, recordFields);
}

nlohmann::json KavoServiceTemplate::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
