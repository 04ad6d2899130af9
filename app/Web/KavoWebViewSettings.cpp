#include "app/Web/KavoWebViewSettings.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <vector>

#include "app/Web/KavoSpellCheckingLanguages.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

namespace {

WebKitHardwareAccelerationPolicy engineDrawingPolicy() {
    static const WebKitHardwareAccelerationPolicy policy = [] {
        WebKitSettings* fresh = webkit_settings_new();
        auto chosen = webkit_settings_get_hardware_acceleration_policy(fresh);
        g_object_unref(fresh);
        return chosen;
    }();
    return policy;
}

void drawAsEngineChooses(GtkWidget* view, gpointer) {
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(drawAsEngineChooses), nullptr);
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     engineDrawingPolicy());
}

}  // namespace

WebKitWebContext* KavoWebViewSettings::newContext(const KavoWebEngineTuning& tuning) {
    WebKitMemoryPressureSettings* pressure = nullptr;
    if (tuning.memoryPressure) {
        pressure = webkit_memory_pressure_settings_new();
        webkit_memory_pressure_settings_set_memory_limit(pressure, tuning.memoryPressure->limitMiB);
        webkit_memory_pressure_settings_set_conservative_threshold(pressure,
                                                                   tuning.memoryPressure->conservativeThreshold);
        webkit_memory_pressure_settings_set_strict_threshold(pressure, tuning.memoryPressure->strictThreshold);
        webkit_memory_pressure_settings_set_poll_interval(pressure, tuning.memoryPressure->pollSeconds);
    }
    auto* context = WEBKIT_WEB_CONTEXT(
        pressure ? g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, nullptr)
                 : g_object_new(WEBKIT_TYPE_WEB_CONTEXT, nullptr));
    if (pressure) webkit_memory_pressure_settings_free(pressure);
    if (tuning.documentViewerCache) webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    enableSpellChecking(context);
    return context;
}

WebKitSettings* KavoWebViewSettings::forService(const KavoServiceInstance& service, const KavoWebEngineTuning& tuning) {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_enable_fullscreen(settings, TRUE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    // Voice messages, calls and meetings; the engine leaves these off.
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_enable_webrtc(settings, TRUE);
    webkit_settings_set_enable_media_capabilities(settings, TRUE);
    webkit_settings_set_user_agent(settings, service.resolvedUserAgent().c_str());
    // Every view starts off screen.
    if (tuning.softwareDrawingWhileHidden)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return settings;
}

void KavoWebViewSettings::followVisibility(WebKitWebView* view, const KavoWebEngineTuning& tuning) {
    if (!tuning.softwareDrawingWhileHidden) return;
    g_signal_connect(view, "map", G_CALLBACK(drawAsEngineChooses), nullptr);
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
