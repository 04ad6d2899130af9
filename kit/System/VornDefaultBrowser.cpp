/*
 * Hands the address to GIO without waiting; no callback is given, so the outcome is not reported
 * to the caller.
 */
#include "kit/System/VornDefaultBrowser.hpp"

#include <gio/gio.h>

#include "kit/System/VornProcessEnvironment.hpp"

namespace vorn {

void VornDefaultBrowser::open(const std::string& url) {
    GAppLaunchContext* context = VornProcessEnvironment::newLaunchContext();
    g_app_info_launch_default_for_uri_async(url.c_str(), context, nullptr, nullptr, nullptr);
    g_object_unref(context);
}

}  // namespace vorn
