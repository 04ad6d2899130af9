#pragma once

#include <gtkmm/widget.h>

#include "app/ViewModels/Needs/KavoAssistantPanelHost.hpp"

namespace vorn {

// The main window's views that another part of the application brings: today the AI chat panel of
// the right drawer. Until the assistant has its view, a plain stand-in with the panel's title takes
// its place.
struct KavoMainWindowParts {
    // A managed widget for the right drawer.
    static Gtk::Widget* makeAIChatPanel(const KavoAssistantPanelHost& host);
};

}  // namespace vorn
