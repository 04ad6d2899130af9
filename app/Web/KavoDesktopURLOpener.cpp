/*
 * Passes the address unchanged to VornDefaultBrowser and reports no result back.
 */
#include "app/Web/KavoDesktopURLOpener.hpp"

#include "kit/System/VornDefaultBrowser.hpp"

namespace vorn {

void KavoDesktopURLOpener::openWithDefaultHandler(const std::string& url) { VornDefaultBrowser::open(url); }

}  // namespace vorn
