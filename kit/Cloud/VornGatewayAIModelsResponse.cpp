#include "kit/Cloud/VornGatewayAIModelsResponse.hpp"

namespace vorn {

JsonResult<VornGatewayAIModelsResponse> VornGatewayAIModelsResponse::fromJSON(const nlohmann::json& json,
                                                                              const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(json, where);
    VornGatewayAIModelsResponse response;
    response.creditUnitMicros = f.required<std::int64_t>("credit_unit_micros");
    response.providers = f.requiredList<VornGatewayAIProvider>(
        "providers",
        [](const nlohmann::json& v, const std::string& at) { return VornGatewayAIProvider::fromJSON(v, at); });
    response.aliases = f.requiredList<std::string>("aliases", JsonFields::readValue<std::string>);
    return f.finish(std::move(response));
}

nlohmann::json VornGatewayAIModelsResponse::toJSON() const {
    auto providerList = nlohmann::json::array();
    for (const auto& provider : providers) providerList.push_back(provider.toJSON());
    return JsonObjectBuilder()
        .add("aliases", aliases)
        .add("credit_unit_micros", creditUnitMicros)
        .add("providers", std::move(providerList))
        .build();
}

}  // namespace vorn
