/*
 * Copies the built-in templates and, for those outside the custom category, adds a small page to
 * the server and points the template at it. Ids stay unchanged, so the built-in list of popular
 * ids still fits.
 */
#include "support/webkit/LoopbackServiceTemplates.hpp"

#include "core/Services/KavoBuiltInServiceTemplates.hpp"

namespace vorn::test {

LoopbackServiceTemplates::LoopbackServiceTemplates(FixtureServer& server)
    : templates_(KavoBuiltInServiceTemplates::shared().templates()) {
    for (auto& serviceTemplate : templates_) {
        // The custom template's address is what the user types; it names no site.
        if (serviceTemplate.category == KavoServiceCategory::custom) continue;
        server.addPage(pagePath(serviceTemplate.id), "<html><head><title>" + serviceTemplate.displayName +
                                                         "</title></head><body><h1>" + serviceTemplate.displayName +
                                                         "</h1></body></html>");
        serviceTemplate.defaultURL = server.url(pagePath(serviceTemplate.id));
        // Only the host stands here, while the address above also carries the server's port.
        serviceTemplate.allowedDomains = {"127.0.0.1"};
    }
}

const std::vector<std::string>& LoopbackServiceTemplates::popularTemplateIDs() const {
    return KavoBuiltInServiceTemplates::shared().popularTemplateIDs();
}

}  // namespace vorn::test
