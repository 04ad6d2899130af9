#include "kit/Cloud/VornGatewayAIProvider.hpp"

namespace vorn {

JsonResult<VornGatewayAIProvider> VornGatewayAIProvider::fromJSON(const nlohmann::json& json,
                                                                  const std::string& where) {
    if (!json.is_object()) return tl::unexpected(JsonError{where + ": expected an object"});
    JsonFields f(json, where);
    VornGatewayAIProvider provider;
    provider.id = f.required<std::string>("id");
    provider.name = f.required<std::string>("name");
    provider.description = f.required<std::string>("description");
    provider.status = f.required<std::string>("status");
    provider.priceMultiplier = f.required<double>("price_multiplier");
    provider.holdUSD = f.required<double>("hold_usd");
    provider.models = f.requiredList<std::string>("models", JsonFields::readValue<std::string>);
    return f.finish(std::move(provider));
}

nlohmann::json VornGatewayAIProvider::toJSON() const {
    return JsonObjectBuilder()
        .add("description", description)
        .add("hold_usd", holdUSD)
        .add("id", id)
        .add("models", models)
        .add("name", name)
        .add("price_multiplier", priceMultiplier)
        .add("status", status)
        .build();
}

}  // namespace vorn
