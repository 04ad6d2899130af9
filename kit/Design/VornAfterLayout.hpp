#pragma once

#include <functional>

#include <gtkmm/widget.h>

namespace vorn {

// Runs an action once the window has laid out what just changed: a widget shown, grown or made a moment ago
// has no place until then.
class VornAfterLayout {
public:
    // `action` runs on a later frame of `owner`'s window, after its layout; not at all when `owner` goes first.
    static void call(Gtk::Widget& owner, std::function<void()> action);
};

}  // namespace vorn
