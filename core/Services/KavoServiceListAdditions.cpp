#include "core/Services/KavoServiceListAdditions.hpp"

#include <algorithm>

#include "core/Services/KavoURLPolicy.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr std::string_view customTemplateID = "custom";
constexpr std::string_view fallbackShortCode = "WB";

}  // namespace

std::int64_t KavoServiceListAdditions::nextOrderIndex(const std::vector<KavoServiceInstance>& services) {
    std::int64_t next = 0;
    for (const auto& service : services) next = std::max(next, service.orderIndex + 1);
    return next;
}

std::vector<KavoServiceInstance> KavoServiceListAdditions::fromTemplates(
    const std::vector<KavoServiceInstance>& existing, const std::vector<KavoServiceTemplate>& templates,
    TimePoint now) {
    auto all = existing;
    std::int64_t next = nextOrderIndex(existing);
    std::vector<KavoServiceInstance> added;
    for (const auto& serviceTemplate : templates) {
        // Counted by template, not by name: renamed services still count, removed ones no longer do.
        const auto count = std::count_if(all.begin(), all.end(), [&](const KavoServiceInstance& service) {
            return service.templateID == serviceTemplate.id;
        });
        const std::string name =
            count == 0 ? serviceTemplate.displayName : serviceTemplate.displayName + " " + std::to_string(count + 1);
        auto service =
            KavoServiceInstance::fromTemplate(serviceTemplate, name, std::nullopt, std::nullopt, next++, now);
        all.push_back(service);
        added.push_back(std::move(service));
    }
    return added;
}

std::optional<KavoServiceInstance> KavoServiceListAdditions::customService(
    const std::vector<KavoServiceInstance>& existing, const KavoServiceTemplate& serviceTemplate,
    const CustomRequest& request, TimePoint now) {
    const auto url = KavoURLPolicy::sanitizeServiceURL(request.urlString);
    if (!url) return std::nullopt;
    std::string name(UnicodeText::trimmed(request.name));
    if (name.empty()) name = url->host().value_or(serviceTemplate.displayName);
    std::string shortCode = serviceTemplate.id == customTemplateID
                                ? UnicodeText::uppercased(UnicodeText::graphemePrefix(name, 2))
                                : serviceTemplate.shortCode;
    if (shortCode.empty()) shortCode = fallbackShortCode;

    // Not muted, notifications on, zoom 1.0, no custom agent, style sheet or dark preference.
    KavoServiceInstance service;
    service.id = VornUUID::random();
    service.templateID = serviceTemplate.id;
    service.name = std::move(name);
    service.urlString = url->absoluteString();
    service.sessionID = VornUUID::random();
    service.accentHex = serviceTemplate.accentHex;
    service.symbolName = serviceTemplate.symbolName;
    service.shortCode = std::move(shortCode);
    service.category = serviceTemplate.category;
    service.workspaceGroup = std::string(UnicodeText::trimmed(request.workspaceGroup));
    service.keepAwake = request.keepAwake;
    service.userAgentMode = request.userAgentMode;
    service.orderIndex = nextOrderIndex(existing);
    service.createdAt = now;
    return service;
}

}  // namespace vorn
