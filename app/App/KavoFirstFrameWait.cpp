/*
 * Arms a frame tick and a timeout side by side. The tick leads to an idle, and whichever of the
 * idle and the timeout fires first reaches runOnce, which disarms the rest.
 */
#include "app/App/KavoFirstFrameWait.hpp"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <utility>

namespace vorn {

KavoFirstFrameWait::KavoFirstFrameWait(Gtk::Window& window, std::function<void()> work,
                                       std::chrono::milliseconds patience)
    : window_(window), work_(std::move(work)) {
    tickCallback_ = window_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
        // Returning false removes the callback, so its id is forgotten first and not removed a
        // second time.
        tickCallback_ = 0;
        // The tick comes before the frame is laid out and drawn; an idle runs after the drawing.
        afterPaint_ = Glib::signal_idle().connect([this] {
            runOnce();
            return false;
        });
        return false;
    });
    patience_ = Glib::signal_timeout().connect(
        [this] {
            runOnce();
            return false;
        },
        static_cast<unsigned>(patience.count()));
}

KavoFirstFrameWait::~KavoFirstFrameWait() {
    if (tickCallback_) window_.remove_tick_callback(tickCallback_);
}

void KavoFirstFrameWait::runOnce() {
    if (tickCallback_) window_.remove_tick_callback(std::exchange(tickCallback_, 0));
    patience_.disconnect();
    afterPaint_.disconnect();
    // The work is taken out before it is called, so it cannot run twice, and no member is touched
    // after it.
    if (auto work = std::exchange(work_, nullptr)) work();
}

}  // namespace vorn
