#pragma once

#include <vector>

#include <gtkmm/widget.h>

namespace vorn {

// A container of our own must let its children go before GTK finalizes it. When a parent disposes a
// managed container, its C++ destructor runs only during finalization, after GTK has checked for
// children, so the children are released on the destroy signal too.
struct VornOwnedChildren {
    // Call once, from the container's constructor.
    static void releaseWhenDestroyed(Gtk::Widget& container);
    static void release(Gtk::Widget& container);
    // The container's visible children: read-only while measuring, placeable while allocating.
    template <typename Container>
    static auto visible(Container& container) {
        std::vector<decltype(container.get_first_child())> children;
        for (auto* child = container.get_first_child(); child; child = child->get_next_sibling())
            if (child->get_visible()) children.push_back(child);
        return children;
    }
};

}  // namespace vorn
