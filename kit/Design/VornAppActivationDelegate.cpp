/*
 * Ties an application's start-up and activate signals to its main window. Start-up logs the launch
 * and arms a one-shot timer that raises the window; an activation first looks for a visible window
 * and then either raises the main one or posts a notification for the app to answer. Both ways of
 * raising share the same choice of window.
 */
#include "kit/Design/VornAppActivationDelegate.hpp"

#include <glibmm/main.h>
#include <glibmm/miscutils.h>

#include "kit/Design/VornFloatingPanelWindow.hpp"
#include "kit/System/VornNotificationCenter.hpp"
#include "kit/System/VornProcessName.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

namespace vorn {
namespace {

constexpr unsigned bringForwardDelayMs = 100;

}  // namespace

VornAppActivationDelegate::VornAppActivationDelegate(Glib::RefPtr<Gtk::Application> application)
    : application_(std::move(application)) {
    startup_ = application_->signal_startup().connect([this] { applicationDidFinishLaunching(); });
    activate_ =
        application_->signal_activate().connect([this] { (void)applicationShouldHandleReopen(hasVisibleWindows()); });
}

std::string VornAppActivationDelegate::appName(const char* applicationName) {
    // GLib's name may be null or empty; both fall through to the process name.
    if (applicationName && *applicationName) return applicationName;
    return currentProcessName();
}

std::string VornAppActivationDelegate::launchMessage(const std::string& appName) {
    const auto version = VornAppVersion::current("1.0.0", "100");
    // The string belongs to the caller and may be null, so it is copied or replaced before it is
    // freed.
    char* system = g_get_os_info(G_OS_INFO_KEY_PRETTY_NAME);
    const std::string systemName = system ? system : "unknown";
    g_free(system);
    return appName + " " + version.detailedDisplay() + " launched (Linux " + systemName + ")";
}

void VornAppActivationDelegate::applicationDidFinishLaunching() {
    const auto name = appName(g_get_application_name());
    VornAppLogger::shared(name).info(launchMessage(name), "lifecycle");
    // Linux has no activation policy to set: an application with a window is a regular one.
    bringForward_ = Glib::signal_timeout().connect(
        [this] {
            bringStudioWindowToFront(*application_);
            // False removes the timeout after its first run.
            return false;
        },
        bringForwardDelayMs);
}

bool VornAppActivationDelegate::applicationShouldHandleReopen(bool visibleWindows) {
    if (visibleWindows)
        bringStudioWindowToFront(*application_);
    else
        VornNotificationCenter::defaultCenter().post(reopenStudioWindowNotification);
    return true;
}

void VornAppActivationDelegate::bringStudioWindowToFront(Gtk::Application& application) {
    // GTK lists the most recently focused window first, so with two main windows the one used last
    // is raised.
    for (auto* window : application.get_windows()) {
        if (dynamic_cast<VornFloatingPanelWindow*>(window) || window->get_transient_for()) continue;
        // Presenting also restores a minimised window.
        window->present();
        return;
    }
}

bool VornAppActivationDelegate::hasVisibleWindows() const {
    for (auto* window : application_->get_windows())
        if (window->get_visible()) return true;
    return false;
}

}  // namespace vorn
