/*
 * Reads and writes the gateway's model list through one field table, so both directions share the
 * same keys.
 */
#include "kit/Cloud/VornGatewayAIModelsResponse.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Generic in both parameters, so the same table fills a new record when reading and lists a const
// one when writing.
constexpr auto recordFields = [](auto& response, auto& fields) {
    fields.required("credit_unit_micros", response.creditUnitMicros);
    fields.required("providers", response.providers);
    fields.required("aliases", response.aliases);
};

}  // namespace

JsonResult<VornGatewayAIModelsResponse> VornGatewayAIModelsResponse::fromJSON(const nlohmann::json& json,
                                                                              const std::string& where) {
    // Checked before any field is read; with the default `where` the error says "AI models:
    // expected an object".
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    return readJsonFields(json, where, VornGatewayAIModelsResponse{}, recordFields);
}

nlohmann::json VornGatewayAIModelsResponse::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
