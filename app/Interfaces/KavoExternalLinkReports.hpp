#pragma once

#include <string>

namespace vorn {

// Takes an address a service's page sends beyond the application: another site, a mail address.
class KavoExternalLinkReports {
public:
    virtual ~KavoExternalLinkReports() = default;

    // `url` is the page's own text, not yet checked.
    virtual void linkLeftService(const std::string& url) = 0;
};

}  // namespace vorn
