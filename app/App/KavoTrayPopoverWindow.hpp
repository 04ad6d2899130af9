#pragma once

#include <memory>
#include <optional>

#include <gtkmm/window.h>

#include "app/Layout/KavoWindowSizing.hpp"
#include "kit/Design/VornScreenPlacement.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// A small undecorated window that stands in for a popover under the tray item. On X11 it opens
// near the pointer; where the windowing system places windows itself it opens where that puts it
// (centred, as a rule). It closes when it loses the focus, on Escape, or when asked, and forgets
// its content then, so every opening shows fresh content.
class KavoTrayPopoverWindow {
public:
    explicit KavoTrayPopoverWindow(KavoWindowSize size);
    ~KavoTrayPopoverWindow();
    KavoTrayPopoverWindow(const KavoTrayPopoverWindow&) = delete;
    KavoTrayPopoverWindow& operator=(const KavoTrayPopoverWindow&) = delete;

    // Shows `content` (a managed widget); `pointer` is where the tray was clicked, in screen
    // coordinates, when the host told it.
    void show(Gtk::Widget& content, std::optional<VornScreenPoint> pointer);
    // Hides the window; the content goes on the next main-loop turn, so a control of it may close
    // its own popover.
    void close();
    bool isShown() const;
    Gtk::Window& window() { return *window_; }

private:
    void placeNear(std::optional<VornScreenPoint> pointer);

    KavoWindowSize size_;
    std::unique_ptr<Gtk::Window> window_;
    bool hasHadFocus_ = false;
    ScopedConnection forgetContent_;
};

}  // namespace vorn
