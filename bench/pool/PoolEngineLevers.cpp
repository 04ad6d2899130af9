/*
 * Turns a lever name into a set of engine settings and applies them by two routes. Environment
 * variables are set in this process, so that web processes started later inherit them, while the
 * rest goes through hooks that build the web context and adjust each new view. The host picks the
 * levers by name, sets the environment before GTK starts, then gives the hooks to the pool. An
 * unknown name yields no levers, and the host then prints its usage and stops.
 */
#include "PoolEngineLevers.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdlib>

namespace vorn::bench {
namespace {

// Asks a fresh settings object for the engine's default, because a hidden view's own settings
// already hold the software policy by then. The answer is worked out once and reused.
WebKitHardwareAccelerationPolicy engineDrawingPolicy() {
    static const WebKitHardwareAccelerationPolicy policy = [] {
        WebKitSettings* fresh = webkit_settings_new();
        auto chosen = webkit_settings_get_hardware_acceleration_policy(fresh);
        g_object_unref(fresh);
        return chosen;
    }();
    return policy;
}

// Hands the view's drawing back to the engine the first time it is on screen.
void drawAsEngineChooses(GtkWidget* view, gpointer) {
    // One handoff is enough, so later maps leave the policy alone. The match is by function and
    // data, so the null here must equal the one given when connecting.
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(drawAsEngineChooses), nullptr);
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     engineDrawingPolicy());
}

}  // namespace

std::optional<PoolEngineLevers> PoolEngineLevers::named(const std::string& name) {
    PoolEngineLevers levers;
    if (name == "application") return levers;
    if (name == "cache") {
        levers.documentViewerCache = true;
    } else if (name == "pressure") {
        // Caches go at about 66 MiB (0.33 of 200) and the stricter release starts at 100 MiB,
        // checked every 30 seconds.
        levers.memoryPressure = MemoryPressure{200, 0.33, 0.5, 30};
    } else if (name == "pressure-tight") {
        // The same fractions of 80 MiB give about 26 and 40 MiB, checked every 10 seconds.
        levers.memoryPressure = MemoryPressure{80, 0.33, 0.5, 10};
    } else if (name == "hidden") {
        levers.softwareDrawingWhileHidden = true;
    } else if (name == "arenas") {
        // Two glibc malloc arenas in place of eight a core.
        levers.webProcessEnvironment = {{"MALLOC_ARENA_MAX", "2"}};
    } else if (name == "heap-growth") {
        // The script heap grows by 30% between collections in place of doubling.
        levers.webProcessEnvironment = {{"JSC_smallHeapGrowthFactor", "1.3"}};
    } else {
        return std::nullopt;
    }
    return levers;
}

// Replaces values already in the environment; with an empty map, inherited ones pass through
// unchanged.
void PoolEngineLevers::setWebProcessEnvironment() const {
    // Read when a process starts: this one keeps what it started with.
    for (const auto& [name, value] : webProcessEnvironment) setenv(name.c_str(), value.c_str(), 1);
}

KavoWebEngineHooks PoolEngineLevers::hooks() const {
    KavoWebEngineHooks hooks;
    // Captures a copy of the levers, so the hook stays valid after this object is gone.
    hooks.newContext = [levers = *this] {
        WebKitMemoryPressureSettings* pressure = nullptr;
        if (levers.memoryPressure) {
            const auto& wanted = *levers.memoryPressure;
            pressure = webkit_memory_pressure_settings_new();
            webkit_memory_pressure_settings_set_memory_limit(pressure, wanted.limitMiB);
            webkit_memory_pressure_settings_set_conservative_threshold(pressure, wanted.conservativeThreshold);
            webkit_memory_pressure_settings_set_strict_threshold(pressure, wanted.strictThreshold);
            webkit_memory_pressure_settings_set_poll_interval(pressure, wanted.pollSeconds);
        }
        // The pressure settings can only be given while the context is constructed, hence the
        // property here and not a later call.
        auto* context = WEBKIT_WEB_CONTEXT(
            pressure ? g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, nullptr)
                     : g_object_new(WEBKIT_TYPE_WEB_CONTEXT, nullptr));
        // The context keeps its own copy, so this one is freed here.
        if (pressure) webkit_memory_pressure_settings_free(pressure);
        if (levers.documentViewerCache) webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        return context;
    };
    if (softwareDrawingWhileHidden)
        hooks.viewCreated = [](WebKitWebView* view) {
            // Every view starts off screen.
            webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                             WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
            g_signal_connect(view, "map", G_CALLBACK(drawAsEngineChooses), nullptr);
        };
    return hooks;
}

}  // namespace vorn::bench
