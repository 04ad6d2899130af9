#include "core/Models/KavoServiceTemplate.hpp"

namespace vorn {

JsonResult<KavoServiceTemplate> KavoServiceTemplate::fromJSON(const nlohmann::json& object, std::string where) {
    JsonFields f(object, std::move(where));
    KavoServiceTemplate t;
    t.id = f.required<std::string>("id");
    t.displayName = f.required<std::string>("displayName");
    t.shortCode = f.required<std::string>("shortCode");
    t.category = f.required<KavoServiceCategory>("category");
    t.defaultURL = f.required<std::string>("defaultURL");
    t.allowedDomains = f.requiredList<std::string>("allowedDomains", JsonFields::readValue<std::string>);
    t.accentHex = f.required<std::uint32_t>("accentHex");
    t.symbolName = f.required<std::string>("symbolName");
    t.defaultUserAgentMode = f.required<KavoUserAgentMode>("defaultUserAgentMode");
    t.recommendedKeepAwake = f.required<bool>("recommendedKeepAwake");
    t.summaryEN = f.required<std::string>("summaryEN");
    t.summaryTR = f.required<std::string>("summaryTR");
    return f.finish(std::move(t));
}

nlohmann::json KavoServiceTemplate::toJSON() const {
    return {
        {"id", id},
        {"displayName", displayName},
        {"shortCode", shortCode},
        {"category", rawValue(category)},
        {"defaultURL", defaultURL},
        {"allowedDomains", allowedDomains},
        {"accentHex", accentHex},
        {"symbolName", symbolName},
        {"defaultUserAgentMode", rawValue(defaultUserAgentMode)},
        {"recommendedKeepAwake", recommendedKeepAwake},
        {"summaryEN", summaryEN},
        {"summaryTR", summaryTR},
    };
}

}  // namespace vorn
