#pragma once

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoURL.hpp"
#include "core/Services/KavoNavigationDecision.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Which addresses a service may have and where each navigation of its pages may go.
class KavoURLPolicy {
public:
    // The cleaned service address: trimmed, "https://" added when no scheme is given, http or https
    // only, with a host; nothing otherwise.
    static std::optional<KavoURL> sanitizeServiceURL(std::string_view input);

    // `targetURL` is the address as the web engine reports it.
    static KavoNavigationDecision classifyNavigation(std::string_view targetURL, const KavoServiceInstance& service,
                                                     bool isNewWindowRequest, bool isUserActivatedLink);

    // The template's domains plus the last two labels of the service's own host; lower case, no
    // duplicates, in no defined order.
    static std::vector<std::string> resolvedAllowedDomains(const KavoServiceInstance& service);

    // A Content-Disposition value that asks for a download.
    static bool isAttachmentDisposition(std::optional<std::string_view> headerValue);
};

}  // namespace vorn
