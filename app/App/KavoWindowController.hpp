#pragma once

#include <functional>
#include <memory>

#include <gtkmm/applicationwindow.h>

namespace vorn {

class KavoWorkspaceViewModel;
class KavoMainView;

// Owns the single main window: creates it on first use around the main view, gives it its size
// and dark look, and decides what closing it means. The window is never destroyed; closing hides
// it, quits, or asks, as the close behaviour setting says.
class KavoWindowController {
public:
    static constexpr const char* windowTitle = "VornKavo — by Quillmere";
    static constexpr const char* frameDefaultsKey = "com.quillmere.vornkavo.mainWindow";

    // `makeContent` builds the window's root view; `terminate` runs the application's quit path.
    KavoWindowController(KavoWorkspaceViewModel& viewModel, Glib::RefPtr<Gtk::Application> application,
                         std::function<Gtk::Widget*()> makeContent, std::function<void()> terminate);
    ~KavoWindowController();

    // The main window, created and configured on the first call; not shown here.
    Gtk::ApplicationWindow& ensureWindow();
    Gtk::ApplicationWindow* window() { return window_.get(); }

private:
    bool windowShouldClose();
    void promptCloseChoice(std::int64_t residentCount);
    void restoreSize();
    void rememberSize();

    KavoWorkspaceViewModel& viewModel_;
    Glib::RefPtr<Gtk::Application> application_;
    std::function<Gtk::Widget*()> makeContent_;
    std::function<void()> terminate_;
    std::unique_ptr<Gtk::ApplicationWindow> window_;
};

}  // namespace vorn
