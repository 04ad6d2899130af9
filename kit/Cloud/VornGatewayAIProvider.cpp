/*
 * Turns one provider entry into a record and back with one field table, so a key added there is
 * both read and written.
 */
#include "kit/Cloud/VornGatewayAIProvider.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Both parameters are generic because reading passes a record to fill and writing passes a const
// one.
constexpr auto recordFields = [](auto& provider, auto& fields) {
    fields.required("id", provider.id);
    fields.required("name", provider.name);
    fields.required("description", provider.description);
    fields.required("status", provider.status);
    fields.required("price_multiplier", provider.priceMultiplier);
    fields.required("hold_usd", provider.holdUSD);
    fields.required("models", provider.models);
};

}  // namespace

JsonResult<VornGatewayAIProvider> VornGatewayAIProvider::fromJSON(const nlohmann::json& json,
                                                                  const std::string& where) {
    // A non-object ends here with its place in the message, such as "provider: expected an
    // object", before any field is looked up.
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(json, where, VornGatewayAIProvider{}, recordFields);
}

nlohmann::json VornGatewayAIProvider::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
