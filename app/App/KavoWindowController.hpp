#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/applicationwindow.h>

#include "app/ViewModels/Models/KavoSettingsFollower.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoWorkspaceViewModel;
class KavoMainView;
class KavoQuestionDialog;
class KavoWindowSizeMemory;

// Owns the single main window: creates it on first use around the main view, gives it its size
// and dark look, and decides what closing it means. The window is never destroyed; closing hides
// it, quits, or asks, as the close behaviour setting says. It follows the tray: a tray that goes away
// must not take a hidden window with it, and the window leaves the taskbar only while the settings
// ask for it (whoever changed them) and the tray can bring it back.
class KavoWindowController {
public:
    static constexpr const char* windowTitle = "VornKavo — by Quillmere";

    // `makeContent` builds the window's root view; `terminate` runs the application's quit path;
    // `trayReachable` says whether a tray is there to bring a hidden window back, and outlives this.
    KavoWindowController(KavoWorkspaceViewModel& viewModel, Glib::RefPtr<Gtk::Application> application,
                         std::function<Gtk::Widget*()> makeContent, std::function<void()> terminate,
                         const Published<bool>& trayReachable);
    ~KavoWindowController();

    // The main window, created and configured on the first call; not shown here.
    Gtk::ApplicationWindow& ensureWindow();
    Gtk::ApplicationWindow* window() { return window_.get(); }

    // Keeping the window in the background hides it while the tray can bring it back and
    // minimises it otherwise.
    void keepInBackground();
    // Whether the window is left out of the taskbar and pager (on X11), the nearest thing to running
    // without a dock icon.
    bool taskbarEntryHidden() const { return taskbarEntryHidden_; }
    // For a process that ends next: lets go of the window without destroying it, leaving it to the
    // display server, which removes it when the process's connection to the display closes; its last
    // size is still written when this controller goes. Nothing may run the main loop afterwards: the views
    // in the window would outlive what they show.
    void leaveWindowToProcessEnd();

private:
    bool windowShouldClose();
    void promptCloseChoice(std::int64_t residentCount);
    void followTray(bool reachable);
    // A hidden window comes back minimised: the tray that would have brought it back is gone.
    void keepReachable();
    void showTaskbarEntry();
    void applyTaskbarEntry();

    KavoWorkspaceViewModel& viewModel_;
    Glib::RefPtr<Gtk::Application> application_;
    std::function<Gtk::Widget*()> makeContent_;
    std::function<void()> terminate_;
    const Published<bool>& trayReachable_;
    bool taskbarEntryHiddenBySettings_ = false;
    bool taskbarEntryHidden_ = false;
    std::unique_ptr<Gtk::ApplicationWindow> window_;
    // After the window, so that it goes first and writes the window's last size.
    std::unique_ptr<KavoWindowSizeMemory> sizeMemory_;
    // After the window, so that it goes first: it stands over the window.
    std::unique_ptr<KavoQuestionDialog> closeQuestion_;
    ScopedConnection trayConnection_;
    std::optional<KavoSettingsFollower<bool>> taskbarEntrySetting_;
};

}  // namespace vorn
