/*
 * Forces the dark colour scheme and, under the conditions checked here, installs libadwaita's own
 * style sheets by hand beneath an empty theme. The constructor decides this and sets the theme
 * variable, so it must run before the toolkit starts; `start` then initialises libadwaita, adds
 * the sheets and sets the scheme. A signal handler swaps the base sheet when high contrast
 * changes, and the destructor undoes what was installed.
 */
#include "app/App/KavoDarkStyleStart.hpp"

#include <adwaita.h>

#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/VornProcessEnvironment.hpp"

namespace vorn {
namespace {

constexpr const char* themeVariable = "GTK_THEME";
// libadwaita's own empty theme, which it names in the toolkit's settings as it starts.
constexpr const char* emptyTheme = "Adwaita-empty";
constexpr const char* baseSheet = "/org/gnome/Adwaita/styles/base.css";
constexpr const char* highContrastBaseSheet = "/org/gnome/Adwaita/styles/base-hc.css";
constexpr const char* darkColoursSheet = "/org/gnome/Adwaita/styles/defaults-dark.css";

// Asks only whether the resource exists; size, flags and error are not wanted.
bool hasResource(const char* path) {
    return g_resources_get_info(path, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr);
}

}  // namespace

// The version must match exactly: another minor version gives false even when the sheets are
// found, as does a theme the user named. In those cases `start` only initialises libadwaita and
// forces dark.
bool KavoDarkStyleStart::installsSheets(const Conditions& conditions) {
    return conditions.major == writtenForMajor && conditions.minor == writtenForMinor && !conditions.userNamedTheme &&
           conditions.sheetsFound;
}

KavoDarkStyleStart::KavoDarkStyleStart()
    : namesEmptyTheme_(
          installsSheets({.major = static_cast<int>(adw_get_major_version()),
                          .minor = static_cast<int>(adw_get_minor_version()),
                          .userNamedTheme = VornProcessEnvironment::desktopValue(themeVariable).has_value(),
                          .sheetsFound = hasResource(baseSheet) && hasResource(highContrastBaseSheet) &&
                                         hasResource(darkColoursSheet)})) {
    // GTK_THEME overrides the theme in the settings and is read as the toolkit starts, so setting
    // it after `adw_init` would be too late.
    if (namesEmptyTheme_) VornProcessEnvironment::set(themeVariable, emptyTheme);
}

KavoDarkStyleStart::~KavoDarkStyleStart() {
    // Only `installSheets` sets the display, so without it there is no handler or provider to take
    // back.
    if (!display_) return;
    // Goes first: the style manager outlives this object, and a later change of contrast would
    // call into it after its providers are released.
    g_signal_handler_disconnect(adw_style_manager_get_default(), highContrastHandler_);
    // A later start in the same process (the tests run the application again) installs its own.
    gtk_style_context_remove_provider_for_display(display_, GTK_STYLE_PROVIDER(base_));
    gtk_style_context_remove_provider_for_display(display_, GTK_STYLE_PROVIDER(colours_));
    g_object_unref(base_);
    g_object_unref(colours_);
    g_object_unref(display_);
}

void KavoDarkStyleStart::start(GdkDisplay* display) {
    adw_init();
    if (namesEmptyTheme_ && display) installSheets(display);
    // Comes last, once the sheets and the theme name are in place.
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(), ADW_COLOR_SCHEME_FORCE_DARK);
}

void KavoDarkStyleStart::installSheets(GdkDisplay* display) {
    // Named before the colour scheme asks the settings for the dark variant of the theme they name.
    g_object_set(gtk_settings_get_for_display(display), "gtk-theme-name", emptyTheme, nullptr);
    // Holds its own reference, so the display is still valid when the destructor removes the
    // providers from it.
    display_ = GDK_DISPLAY(g_object_ref(display));
    base_ = gtk_css_provider_new();
    colours_ = gtk_css_provider_new();
    loadBaseSheet();
    gtk_css_provider_load_from_resource(colours_, darkColoursSheet);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(base_), GTK_STYLE_PROVIDER_PRIORITY_THEME);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(colours_),
                                               GTK_STYLE_PROVIDER_PRIORITY_THEME);
    highContrastHandler_ = g_signal_connect(
        adw_style_manager_get_default(), "notify::high-contrast",
        G_CALLBACK((ExceptionBarrier::guarded<"style", &KavoDarkStyleStart::followHighContrast>)), this);
}

// Loading replaces what the provider held before, so a change of contrast needs no removing and
// adding again, and the provider keeps its place on the display.
void KavoDarkStyleStart::loadBaseSheet() {
    const bool highContrast = adw_style_manager_get_high_contrast(adw_style_manager_get_default());
    gtk_css_provider_load_from_resource(base_, highContrast ? highContrastBaseSheet : baseSheet);
}

void KavoDarkStyleStart::followHighContrast(GObject*, GParamSpec*, gpointer self) {
    static_cast<KavoDarkStyleStart*>(self)->loadBaseSheet();
}

}  // namespace vorn
