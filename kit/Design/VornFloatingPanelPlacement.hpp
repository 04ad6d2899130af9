#pragma once

#include <gdkmm/rectangle.h>

#include "kit/Design/VornScreenPlacement.hpp"

namespace vorn {

// Where a floating panel's top-left corner goes, in screen coordinates with y downward.
struct VornFloatingPanelPlacement {
    // Centred across the visible frame and 40 pixels above its middle, but never closer than 24
    // pixels to the frame's bottom edge.
    static VornScreenPoint centred(const Gdk::Rectangle& visibleFrame, int width, int height);
    // The panel's bottom-left corner on the anchor's bottom-left corner.
    static VornScreenPoint anchored(const Gdk::Rectangle& anchor, int height);
    // Centred under the pointer, or above it when the pointer is in the frame's lower half (a panel
    // at the bottom of the screen), and moved inside the frame where it would stick out.
    static VornScreenPoint nearPointer(VornScreenPoint pointer, const Gdk::Rectangle& visibleFrame, int width,
                                       int height);

    // Between the pointer and the panel's edge.
    static constexpr double pointerGap = 6;
};

}  // namespace vorn
