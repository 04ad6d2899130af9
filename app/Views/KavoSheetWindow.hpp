#pragma once

#include <functional>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

namespace vorn {

// A sheet over the main window: a modal, undecorated window transient for it, at a fixed size, on
// the deep-cyan ground. Escape and the window manager's close call `dismiss`, which asks the view
// model to end the presentation; the presenter then takes the window down. The mouse wheel moves
// a slider or spin button only while it has the focus; otherwise it scrolls the sheet.
class KavoSheetWindow : public Gtk::Window {
public:
    KavoSheetWindow(Gtk::Window& parent, int width, int height);

    virtual void dismiss() = 0;

protected:
    // Puts the sheet's content over the ground.
    void setContent(Gtk::Widget& content);
    // The header's close button: the symbol in the secondary text colour, no bezel.
    static Gtk::Button* closeButton(const std::string& tooltip, std::function<void()> onClose);

private:
    Gtk::Overlay ground_;
};

}  // namespace vorn
