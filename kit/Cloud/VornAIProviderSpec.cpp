#include "kit/Cloud/VornAIProviderSpec.hpp"

#include "kit/Cloud/VornAICatalogRecordIO.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <concepts>

namespace vorn {

template <typename Self, typename Visit>
requires std::same_as<std::remove_const_t<Self>, VornAIProviderSpec>
void catalogMembers(Self& p, Visit&& visit) {
    visit("id", p.id);
    visit("name", p.name);
    visit("shortName", p.shortName);
    visit("deployment", p.deployment);
    visit("apiFormat", p.apiFormat);
    visit("defaultBaseUrl", p.defaultBaseUrl);
    visit("chatPath", p.chatPath);
    visit("modelsPath", p.modelsPath);
    visit("authType", p.authType);
    visit("authHeader", p.authHeader);
    visit("requiresApiKey", p.requiresApiKey);
    visit("apiKeyPrefix", p.apiKeyPrefix);
    visit("website", p.website);
    visit("apiKeyUrl", p.apiKeyUrl);
    visit("docsUrl", p.docsUrl);
    visit("status", p.status);
    visit("accentColor", p.accentColor);
    visit("sortOrder", p.sortOrder);
    visit("description", p.description);
}

bool VornAIProviderSpec::isLocal() const { return UnicodeText::lowercased(deployment) == "local"; }

JsonResult<VornAIProviderSpec> VornAIProviderSpec::fromJSON(const nlohmann::json& object, const std::string& where) {
    return readCatalogRecord<VornAIProviderSpec>(object, where);
}

nlohmann::json VornAIProviderSpec::toJSON() const { return writeCatalogRecord(*this); }

}  // namespace vorn
