#include "kit/System/VornDefaultBrowser.hpp"

#include <gio/gio.h>

namespace vorn {

void VornDefaultBrowser::open(const std::string& url) {
    g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace vorn
