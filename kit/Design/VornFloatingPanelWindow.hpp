#pragma once

#include <functional>

#include <gtkmm/window.h>

namespace vorn {

// A borderless window for a floating utility view: no title bar, no buttons, a clear background,
// and Escape reported to its owner.
class VornFloatingPanelWindow : public Gtk::Window {
public:
    VornFloatingPanelWindow();

    std::function<void()> onEscapePressed;

protected:
    // Escape was pressed: tells the owner.
    virtual void cancelOperation();
};

}  // namespace vorn
