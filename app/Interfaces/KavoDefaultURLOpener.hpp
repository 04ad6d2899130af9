#pragma once

#include <string>

namespace vorn {

// Opens an address with the desktop's default handler for its scheme: the browser for web
// addresses, the mail program for mail addresses. Returns at once; failures stay with the desktop.
class KavoDefaultURLOpener {
public:
    virtual ~KavoDefaultURLOpener() = default;
    virtual void openWithDefaultHandler(const std::string& url) = 0;
};

}  // namespace vorn
