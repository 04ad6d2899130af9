/*
 * Changes the view's own settings object, switching the focus rule off by searching the engine's
 * feature list for its identifier.
 */
#include "support/webkit/TestCaptureDevices.hpp"

#include <webkit/webkit.h>

namespace vorn::test {

void useTestCaptureDevices(WebKitWebView* view) {
    auto* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        auto* feature = webkit_feature_list_get(features, i);
        // When no feature has this identifier, the loop ends without changing one.
        if (g_strcmp0(webkit_feature_get_identifier(feature), "GetUserMediaRequiresFocus") == 0)
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
    webkit_feature_list_unref(features);
}

}  // namespace vorn::test
