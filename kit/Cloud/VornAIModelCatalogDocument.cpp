/*
 * Reads a model catalog from text or parsed JSON, writes it back and answers lookups over its
 * providers and models. Text passes the size and nesting checks in decode before fromJSON applies
 * the field list. The lookups scan the vectors in stored order and return copies, so a result
 * stays valid after the document is replaced.
 */
#include "kit/Cloud/VornAIModelCatalogDocument.hpp"

#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <algorithm>

namespace vorn {
namespace {

// An absent or empty condition lets every value pass, so a caller can hand over an unset filter as
// it is.
bool matchesWhenGiven(const std::optional<std::string>& wanted, const std::string& value) {
    return !wanted || wanted->empty() || UnicodeText::equalsIgnoringCase(*wanted, value);
}

constexpr auto recordFields = [](auto& d, auto& fields) {
    fields.required("schemaVersion", d.schemaVersion);
    fields.required("catalogVersion", d.catalogVersion);
    fields.required("updatedAt", d.updatedAt);
    fields.required("ttlSeconds", d.ttlSeconds);
    fields.required("source", d.source);
    fields.required("providers", d.providers);
    fields.required("models", d.models);
};

}  // namespace

JsonResult<VornAIModelCatalogDocument> VornAIModelCatalogDocument::fromJSON(const nlohmann::json& object) {
    return readJsonFields(object, "catalog", VornAIModelCatalogDocument{}, recordFields);
}

JsonResult<VornAIModelCatalogDocument> VornAIModelCatalogDocument::decode(std::string_view text) {
    auto parsed = BoundedJson::parse(text, maxBytes);
    if (!parsed) {
        switch (parsed.error()) {
            case BoundedJson::Failure::tooLarge:
                return tl::unexpected(JsonError{"catalog: larger than the limit"});
            case BoundedJson::Failure::tooDeep:
                return tl::unexpected(JsonError{"catalog: nested too deeply"});
            // Leaves the switch for the return below it, which also gives the function a result
            // should the value match no case.
            case BoundedJson::Failure::malformed:
                break;
        }
        return tl::unexpected(JsonError{"catalog: not JSON"});
    }
    return fromJSON(*parsed);
}

nlohmann::json VornAIModelCatalogDocument::toJSON() const { return writeJsonFields(*this, recordFields); }

std::optional<VornAIProviderSpec> VornAIModelCatalogDocument::provider(std::string_view id) const {
    const auto found = std::find_if(providers.begin(), providers.end(),
                                    [&](const auto& p) { return UnicodeText::equalsIgnoringCase(p.id, id); });
    if (found == providers.end()) return std::nullopt;
    return *found;
}

std::optional<VornAIModelSpec> VornAIModelCatalogDocument::model(std::string_view idOrAlias) const {
    // The key is folded once, before the scan: " Abc-1 " becomes "abc-1" and then meets an alias
    // "ABC-1", which is lowercased when compared.
    const std::string key = UnicodeText::lowercased(UnicodeText::trimmed(idOrAlias));
    // Without this, a blank key would match a model whose API name or alias is empty.
    if (key.empty()) return std::nullopt;
    const auto matches = [&](const VornAIModelSpec& m) {
        if (UnicodeText::lowercased(m.id) == key || UnicodeText::lowercased(m.apiModelId) == key) return true;
        return std::any_of(m.aliases.begin(), m.aliases.end(),
                           [&](const auto& alias) { return UnicodeText::lowercased(alias) == key; });
    };
    // Models are tested one at a time, so an alias on an earlier model wins over an exact id on a
    // later one.
    const auto found = std::find_if(models.begin(), models.end(), matches);
    if (found == models.end()) return std::nullopt;
    return *found;
}

std::vector<VornAIModelSpec> VornAIModelCatalogDocument::filteredModels(
    const std::optional<std::string>& providerId, const std::optional<std::string>& deployment,
    const std::optional<std::string>& recommendedFor, bool requiringToolCalling, bool requiringVision) const {
    std::vector<VornAIModelSpec> kept;
    for (const auto& m : models) {
        if (!matchesWhenGiven(providerId, m.providerId) || !matchesWhenGiven(deployment, m.deployment)) continue;
        // Unlike provider and deployment, this tag is compared exactly, so letter case counts.
        if (recommendedFor && !recommendedFor->empty() &&
            std::find(m.recommendedFor.begin(), m.recommendedFor.end(), *recommendedFor) == m.recommendedFor.end())
            continue;
        // A false flag sets no condition; it does not select models that lack the capability.
        if ((requiringToolCalling && !m.capabilities.toolCalling) || (requiringVision && !m.capabilities.vision))
            continue;
        kept.push_back(m);
    }
    return kept;
}

}  // namespace vorn
