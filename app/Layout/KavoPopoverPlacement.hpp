#pragma once

#include "app/Layout/KavoWindowSizing.hpp"

namespace vorn {

struct KavoScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const KavoScreenPoint&, const KavoScreenPoint&) = default;
};

struct KavoScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a popover window goes on a screen area, by its top-left corner.
struct KavoPopoverPlacement {
    // Between the pointer and the popover's edge.
    static constexpr int gap = 6;

    // Centred under the pointer, or above it when the pointer is in the lower half (a tray at the
    // bottom), and moved inside the area where it would stick out.
    static KavoScreenPoint nearPointer(KavoScreenPoint pointer, KavoWindowSize size, KavoScreenRect area);
    static KavoScreenPoint centred(KavoWindowSize size, KavoScreenRect area);
};

}  // namespace vorn
