/*
 * Builds an AI back end choice from optional parts and moves it to and from JSON. One field list
 * drives both directions, so a key added there is read and written alike.
 */
#include "kit/Cloud/VornAIConfig.hpp"

#include "kit/Utilities/JsonRecordFields.hpp"

namespace vorn {
namespace {

// Generic over the record, so the same list binds to a fresh config for reading and to a const one
// for writing.
constexpr auto recordFields = [](auto& config, auto& fields) {
    fields.required("provider", config.provider);
    fields.required("endpointURL", config.endpointURL);
    fields.required("model", config.model);
};

}  // namespace

VornAIConfig VornAIConfig::make(VornAIProvider provider, std::optional<std::string> endpointURL,
                                std::optional<std::string> model) {
    VornAIConfig config;
    config.provider = provider;
    config.endpointURL = endpointURL ? std::move(*endpointURL) : defaultEndpoint(provider);
    config.model = model ? std::move(*model) : defaultModel(provider);
    return config;
}

JsonResult<VornAIConfig> VornAIConfig::fromJSON(const nlohmann::json& object, std::string where) {
    return readJsonFields(object, std::move(where), VornAIConfig{}, recordFields);
}

nlohmann::json VornAIConfig::toJSON() const { return writeJsonFields(*this, recordFields); }

}  // namespace vorn
