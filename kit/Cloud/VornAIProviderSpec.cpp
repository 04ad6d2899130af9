/*
 * Reads and writes one provider record of the model catalog as JSON. A single field list serves
 * both directions: fromJSON runs it over a fresh spec, toJSON over the spec itself, so the key
 * names cannot drift apart.
 */
#include "kit/Cloud/VornAIProviderSpec.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// The parameters are generic because reading fills a mutable spec while toJSON passes a const one.
// A member missing from this list is neither read nor written.
constexpr auto recordFields = [](auto& p, auto& fields) {
    fields.required("id", p.id);
    fields.required("name", p.name);
    fields.required("shortName", p.shortName);
    fields.required("deployment", p.deployment);
    fields.required("apiFormat", p.apiFormat);
    fields.required("defaultBaseUrl", p.defaultBaseUrl);
    fields.required("chatPath", p.chatPath);
    fields.required("modelsPath", p.modelsPath);
    fields.required("authType", p.authType);
    fields.required("authHeader", p.authHeader);
    fields.required("requiresApiKey", p.requiresApiKey);
    fields.required("apiKeyPrefix", p.apiKeyPrefix);
    fields.required("website", p.website);
    fields.required("apiKeyUrl", p.apiKeyUrl);
    fields.required("docsUrl", p.docsUrl);
    fields.required("status", p.status);
    fields.required("accentColor", p.accentColor);
    fields.required("sortOrder", p.sortOrder);
    fields.required("description", p.description);
};

}  // namespace

// Only the comparison folds the case; the stored text stays as it was read.
bool VornAIProviderSpec::isLocal() const { return UnicodeText::lowercased(deployment) == "local"; }

JsonResult<VornAIProviderSpec> VornAIProviderSpec::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readJsonFields(object, where, VornAIProviderSpec{}, recordFields);
}

nlohmann::json VornAIProviderSpec::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
