#include "kit/Design/VornAfterLayout.hpp"

namespace vorn {

void VornAfterLayout::call(Gtk::Widget& owner, std::function<void()> action) {
    // Tick callbacks run before the frame's layout: the first one comes before the layout still to be made,
    // the second after it.
    owner.add_tick_callback([action = std::move(action), ticks = 0](const Glib::RefPtr<Gdk::FrameClock>&) mutable {
        if (++ticks < 2) return true;
        action();
        return false;
    });
}

}  // namespace vorn
