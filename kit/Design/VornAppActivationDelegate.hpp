#pragma once

#include <string>

#include <gtkmm/application.h>

#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The kit's ready-made activation handling for a suite app with one main ("studio") window, on
// the application's own signals: at start-up it logs the launch and brings the window forward a
// moment later; on every activation (a second launch, a click in the launcher) it raises the
// window, or, when the app shows no window, posts `reopenStudioWindowNotification` on the default
// notification center so the app can create or show it.
class VornAppActivationDelegate {
public:
    static constexpr const char* reopenStudioWindowNotification = "com.quillmere.reopenStudioWindow";

    explicit VornAppActivationDelegate(Glib::RefPtr<Gtk::Application> application);
    VornAppActivationDelegate(const VornAppActivationDelegate&) = delete;
    VornAppActivationDelegate& operator=(const VornAppActivationDelegate&) = delete;

    void applicationDidFinishLaunching();
    // Always true: the application's own activation goes on as well.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Presents (restoring it when minimised) the first window that can be a main window: not a
    // floating panel, not a dialog of another window. Without one nothing happens.
    static void bringStudioWindowToFront(Gtk::Application& application);

    // The app's display name, else its program name, else the process's name.
    static std::string appName(const char* applicationName);
    // "<app> v<version> (<build>) launched (Linux <system>)".
    static std::string launchMessage(const std::string& appName);

private:
    bool hasVisibleWindows() const;

    Glib::RefPtr<Gtk::Application> application_;
    ScopedConnection startup_;
    ScopedConnection activate_;
    ScopedConnection bringForward_;
};

}  // namespace vorn
