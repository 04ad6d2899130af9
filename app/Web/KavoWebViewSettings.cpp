#include "app/Web/KavoWebViewSettings.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <vector>

#include "app/Web/KavoSpellCheckingLanguages.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

namespace {

void setFeature(WebKitSettings* settings, const char* identifier, bool enabled) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        auto* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0)
            webkit_settings_set_feature_enabled(settings, feature, enabled);
    }
    webkit_feature_list_unref(features);
}

}  // namespace

WebKitWebContext* KavoWebViewSettings::newContext(const std::function<WebKitWebContext*()>& make) {
    return make ? make() : webkit_web_context_new();
}

WebKitSettings* KavoWebViewSettings::forService(const KavoServiceInstance& service) {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_enable_fullscreen(settings, TRUE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    // Voice messages, calls and meetings; the engine leaves these off.
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_enable_webrtc(settings, TRUE);
    webkit_settings_set_enable_media_capabilities(settings, TRUE);
    // A page kept awake behind the stage may ask too: the engine would hold its request until the page is seen,
    // and nothing would tell the user. Our own question, asked every time over the window, is the guard.
    setFeature(settings, "GetUserMediaRequiresFocus", false);
    webkit_settings_set_user_agent(settings, service.resolvedUserAgent().c_str());
    return settings;
}

void KavoWebViewSettings::enableSpellChecking(WebKitWebContext* context) {
    auto languages = KavoSpellCheckingLanguages::ofUser();
    std::vector<const char*> names;
    for (const auto& language : languages) names.push_back(language.c_str());
    names.push_back(nullptr);
    // With no language of its own the engine takes the system's default dictionary.
    webkit_web_context_set_spell_checking_languages(context, names.data());
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
}

}  // namespace vorn
