#pragma once

#include <gtkmm/window.h>

#include "app/Views/KavoMainView.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/SettingsSheetServices.hpp"

namespace vorn::test {

// The main view in a window of its own, styled as the application's window is, with the settings
// sheet's services answered in the test.
struct MainViewWindow {
    SettingsSheetServices sheetServices;
    Gtk::Window window;
    KavoMainView* root = nullptr;

    // Builds the view and shows the window; whether it was mapped in time.
    [[nodiscard]] bool show(KavoWorkspaceViewModel& viewModel, Scheduler& scheduler) {
        VornGlassStyle::install();
        window.add_css_class("vorn-window");
        window.set_default_size(1280, 800);
        root = Gtk::make_managed<KavoMainView>(viewModel, KavoWebViewLookup(), Glib::RefPtr<Gio::MenuModel>(),
                                               sheetServices.with(scheduler));
        window.set_child(*root);
        window.present();
        return iterateMainContextUntil([this] { return window.get_mapped(); });
    }
    ~MainViewWindow() { window.destroy(); }
};

}  // namespace vorn::test
