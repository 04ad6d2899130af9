#pragma once

#include <memory>

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

class KavoWorkspaceViewModel;

// The main window's views that other parts of the application bring: the service edit sheet, the
// settings sheet and the AI chat panel. The window asks here when it shows one; until a part has
// its view, a plain stand-in with the part's title takes its place and closes like the real one.
// A sheet closing itself, by any means, clears the view model's flag through its dismiss operation.
struct KavoMainWindowParts {
    static std::unique_ptr<Gtk::Window> makeServiceEditSheet(KavoWorkspaceViewModel& viewModel,
                                                             const KavoServiceInstance& service, Gtk::Window& parent);
    static std::unique_ptr<Gtk::Window> makeSettingsSheet(KavoWorkspaceViewModel& viewModel, Gtk::Window& parent);
    // A managed widget for the right drawer.
    static Gtk::Widget* makeAIChatPanel(KavoWorkspaceViewModel& viewModel);
};

}  // namespace vorn
