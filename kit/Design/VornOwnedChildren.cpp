#include "kit/Design/VornOwnedChildren.hpp"

namespace vorn {

void VornOwnedChildren::releaseWhenDestroyed(Gtk::Widget& container) {
    container.signal_destroy().connect([&container] { release(container); });
}

void VornOwnedChildren::release(Gtk::Widget& container) {
    // Deleted during finalization, the wrapper has already let its GTK object go.
    if (!container.gobj()) return;
    while (auto* child = container.get_first_child()) child->unparent();
}

}  // namespace vorn
