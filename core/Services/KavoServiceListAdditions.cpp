/*
 * Builds new service records from chosen templates, from a typed address or from a command-line
 * target, and leaves the list it is given unchanged. Order indexes come from that list, so the
 * caller has to add the results before asking again, or two services get the same index. Typed
 * addresses pass the URL policy before a record is filled in, and a refused one gives no service.
 */
#include "core/Services/KavoServiceListAdditions.hpp"

#include <algorithm>

#include "core/Services/KavoServiceCatalog.hpp"
#include "core/Services/KavoURLPolicy.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

// Compared exactly with a template's own id, never with typed text; the catalog lookup has already
// dealt with letter case.
constexpr std::string_view customTemplateID = "custom";
// Stands in when the name or the template yields no short code, for example for an empty label
// from the command line.
constexpr std::string_view fallbackShortCode = "WB";

// The name of a service at an address when nobody gave one.
std::string hostOrDisplayName(const KavoURL& url, const KavoServiceTemplate& serviceTemplate) {
    return url.host().value_or(serviceTemplate.displayName);
}

// What the person adding chose beside the template and the address.
struct Choices {
    std::string name;
    bool keepAwake = false;
    KavoUserAgentMode userAgentMode = KavoUserAgentMode::safariDesktop;
    std::string workspaceGroup;
};

// A service of the template's kind at a checked address; the custom template's short code comes
// from the name. Not muted, notifications on, zoom 1.0, no custom agent, style sheet or dark preference.
KavoServiceInstance atAddress(const std::vector<KavoServiceInstance>& existing,
                              const KavoServiceTemplate& serviceTemplate, const KavoURL& url, Choices chosen,
                              std::chrono::system_clock::time_point now) {
    // A custom service named "mail box" gets "MA". Counting graphemes keeps an accented letter or
    // an emoji whole. This has to come before the name is moved into the service below.
    std::string shortCode = serviceTemplate.id == customTemplateID
                                ? UnicodeText::uppercased(UnicodeText::graphemePrefix(chosen.name, 2))
                                : serviceTemplate.shortCode;
    if (shortCode.empty()) shortCode = fallbackShortCode;
    KavoServiceInstance service;
    service.id = VornUUID::random();
    service.templateID = serviceTemplate.id;
    service.name = std::move(chosen.name);
    service.urlString = url.absoluteString();
    // A fresh session, apart from the service's id, so the new service does not share website data
    // with one already listed.
    service.sessionID = VornUUID::random();
    service.accentHex = serviceTemplate.accentHex;
    service.symbolName = serviceTemplate.symbolName;
    service.shortCode = std::move(shortCode);
    service.category = serviceTemplate.category;
    service.workspaceGroup = std::move(chosen.workspaceGroup);
    service.keepAwake = chosen.keepAwake;
    service.userAgentMode = chosen.userAgentMode;
    service.orderIndex = KavoServiceListAdditions::nextOrderIndex(existing);
    service.createdAt = now;
    return service;
}

}  // namespace

std::int64_t KavoServiceListAdditions::nextOrderIndex(const std::vector<KavoServiceInstance>& services) {
    std::int64_t next = 0;
    // One past the largest index, so gaps are not filled: 0, 4 and 2 give 5. An empty list gives
    // 0, and so does one with only negative indexes.
    for (const auto& service : services) next = std::max(next, service.orderIndex + 1);
    return next;
}

std::vector<KavoServiceInstance> KavoServiceListAdditions::fromTemplates(
    const std::vector<KavoServiceInstance>& existing, const std::vector<KavoServiceTemplate>& templates,
    TimePoint now) {
    // A working copy that grows with each addition, so a template chosen twice in one call is
    // numbered properly: with none listed, "Chat" becomes "Chat" and then "Chat 2".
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
        // The index is worked out once and then counted up, so the additions keep the order of
        // `templates`: after a largest index of 4 they get 5, 6 and so on.
        auto service =
            KavoServiceInstance::fromTemplate(serviceTemplate, name, std::nullopt, std::nullopt, next++, now);
        // Copied here before the next line moves it away.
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
    // A name of only spaces counts as none and gives way to the host, or to the template's display
    // name when the address has no host.
    std::string name(UnicodeText::trimmed(request.name));
    if (name.empty()) name = hostOrDisplayName(*url, serviceTemplate);
    return atAddress(existing, serviceTemplate, *url,
                     {std::move(name), request.keepAwake, request.userAgentMode,
                      std::string(UnicodeText::trimmed(request.workspaceGroup))},
                     now);
}

std::optional<KavoServiceInstance> KavoServiceListAdditions::fromCommandLine(
    const std::vector<KavoServiceInstance>& existing, const CommandLineRequest& request, TimePoint now) {
    // A template id wins over an address, so a target that matches an id is not tried as a URL.
    // The custom template's own id is the exception and goes on to the address check.
    const auto* found = KavoServiceCatalog::templateFor(request.target);
    if (found && found->id != customTemplateID)
        return KavoServiceInstance::fromTemplate(*found, request.label, std::nullopt, request.keepAwake,
                                                 nextOrderIndex(existing), now);
    const auto url = KavoURLPolicy::sanitizeServiceURL(request.target);
    const auto* custom = KavoServiceCatalog::templateFor(customTemplateID);
    // The custom template supplies the accent, symbol and category, so without it in the catalog
    // even a good address adds nothing.
    if (!url || !custom) return std::nullopt;
    // A given label is used as it is, untrimmed; keep-awake is off unless requested.
    return atAddress(existing, *custom, *url,
                     {request.label.value_or(hostOrDisplayName(*url, *custom)), request.keepAwake.value_or(false),
                      custom->defaultUserAgentMode, ""},
                     now);
}

}  // namespace vorn
