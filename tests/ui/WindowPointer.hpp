#pragma once

// The test display's real pointer aimed at points of widgets in one window: each step waits until the
// window has received the event, so what the widgets do with it has happened when the step returns.

#include <gtkmm/eventcontrollerlegacy.h>
#include <gtkmm/native.h>
#include <gtkmm/window.h>

#include <optional>

#include "kit/Design/VornScreenPlacement.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/XTestPointer.hpp"

namespace vorn::test {

class WindowPointer {
public:
    explicit WindowPointer(Gtk::Window& window) : window_(window), events_(Gtk::EventControllerLegacy::create()) {
        // Seen before any widget of the window sees it, and never taken.
        events_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
        events_->signal_event().connect(
            [this](const Glib::RefPtr<const Gdk::Event>& event) {
                const auto type = event->get_event_type();
                if (type == Gdk::Event::Type::BUTTON_PRESS) ++presses_;
                if (type == Gdk::Event::Type::BUTTON_RELEASE) ++releases_;
                if (type == Gdk::Event::Type::MOTION_NOTIFY) {
                    double x = 0;
                    double y = 0;
                    if (event->get_position(x, y)) lastMotion_ = {x, y};
                }
                return false;
            },
            false);
        window_.add_controller(events_);
    }
    ~WindowPointer() { window_.remove_controller(events_); }
    WindowPointer(const WindowPointer&) = delete;
    WindowPointer& operator=(const WindowPointer&) = delete;

    // Whether this display lets a test place windows and move its pointer.
    bool ok() const { return pointer_.ok() && VornScreenPlacement::canPlaceWindows(Gdk::Display::get_default()); }

    // Moves the pointer to (x, y) of `widget`; true once the window saw it arrive there.
    bool moveTo(Gtk::Widget& widget, double x, double y) {
        double inWindowX = 0;
        double inWindowY = 0;
        const auto frame = VornScreenPlacement::frame(window_);
        if (!frame || !widget.translate_coordinates(window_, x, y, inWindowX, inWindowY)) return false;
        double surfaceX = 0;
        double surfaceY = 0;
        window_.get_surface_transform(surfaceX, surfaceY);
        const int screenX = frame->get_x() + static_cast<int>(inWindowX + surfaceX);
        const int screenY = frame->get_y() + static_cast<int>(inWindowY + surfaceY);
        pointer_.moveTo(screenX, screenY);
        return iterateMainContextUntil([&] {
            // Events come in the surface's coordinates.
            return lastMotion_ && static_cast<int>(lastMotion_->x) == screenX - frame->get_x() &&
                   static_cast<int>(lastMotion_->y) == screenY - frame->get_y();
        });
    }

    // Presses and releases the first button where the pointer is; true once the window got both.
    bool click() {
        const int presses = presses_;
        const int releases = releases_;
        pointer_.press();
        if (!iterateMainContextUntil([&] { return presses_ > presses; })) return false;
        pointer_.release();
        return iterateMainContextUntil([&] { return releases_ > releases; });
    }

private:
    struct Point {
        double x = 0;
        double y = 0;
    };

    Gtk::Window& window_;
    XTestPointer pointer_;
    Glib::RefPtr<Gtk::EventControllerLegacy> events_;
    int presses_ = 0;
    int releases_ = 0;
    std::optional<Point> lastMotion_;
};

}  // namespace vorn::test
