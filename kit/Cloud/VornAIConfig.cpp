#include "kit/Cloud/VornAIConfig.hpp"

namespace vorn {

VornAIConfig VornAIConfig::make(VornAIProvider provider, std::optional<std::string> endpointURL,
                                std::optional<std::string> model) {
    VornAIConfig config;
    config.provider = provider;
    config.endpointURL = endpointURL ? std::move(*endpointURL) : defaultEndpoint(provider);
    config.model = model ? std::move(*model) : defaultModel(provider);
    return config;
}

JsonResult<VornAIConfig> VornAIConfig::fromJSON(const nlohmann::json& object, std::string where) {
    JsonFields f(object, std::move(where));
    VornAIConfig config;
    config.provider = f.required<VornAIProvider>("provider");
    config.endpointURL = f.required<std::string>("endpointURL");
    config.model = f.required<std::string>("model");
    return f.finish(std::move(config));
}

nlohmann::json VornAIConfig::toJSON() const {
    return {{"provider", rawValue(provider)}, {"endpointURL", endpointURL}, {"model", model}};
}

}  // namespace vorn
