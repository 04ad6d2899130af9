#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <gdkmm/rectangle.h>
#include <gtkmm/window.h>

#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class VornFloatingPanelWindow;

// Shows a view in a borderless floating panel: centred on the monitor under the pointer, at a
// given place, or where it was last; toggles and hides it, and can hide it when it loses the
// focus. The panel is made on the first show and kept; every show gives it a fresh view.
// Placing needs a display that lets clients place windows (X11); elsewhere the panel stays
// where the compositor puts it, centred on its parent when it has one.
class VornFloatingPanelController {
public:
    // Makes the panel's view; the panel takes it over.
    using ContentMaker = std::function<Gtk::Widget*()>;

    // `onDismiss` runs after every hide. `parent`, when given, keeps the panel above that window.
    VornFloatingPanelController(int width, int height, bool dismissOnResignKey, std::function<void()> onDismiss,
                                Gtk::Window* parent = nullptr);
    ~VornFloatingPanelController();
    VornFloatingPanelController(const VornFloatingPanelController&) = delete;
    VornFloatingPanelController& operator=(const VornFloatingPanelController&) = delete;

    bool isVisible() const;
    // With an anchor, the panel's bottom-left corner goes on the anchor's (screen coordinates);
    // else, when asked, it is centred on the monitor under the pointer; else it keeps its place.
    void show(bool centeredOnActiveScreen, std::optional<Gdk::Rectangle> anchorFrame, const ContentMaker& content);
    // Hides a visible panel, otherwise shows it as `show` does.
    void toggle(bool centeredOnActiveScreen, std::optional<Gdk::Rectangle> anchorFrame, const ContentMaker& content);
    // Hides the panel when there is one, then reports the dismissal (also before any show).
    void hide();

    // The panel, once shown for the first time.
    Gtk::Window* panel();

private:
    VornFloatingPanelWindow& ensurePanel();
    void place(bool centeredOnActiveScreen, const std::optional<Gdk::Rectangle>& anchorFrame);
    void panelLostFocus();

    int width_;
    int height_;
    bool dismissOnResignKey_;
    std::function<void()> onDismiss_;
    Gtk::Window* parent_;
    std::unique_ptr<VornFloatingPanelWindow> panel_;
    ScopedConnection activeConnection_;
};

}  // namespace vorn
