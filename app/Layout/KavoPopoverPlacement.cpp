#include "app/Layout/KavoPopoverPlacement.hpp"

#include <algorithm>

namespace vorn {
namespace {

// Keeps [start, start + length) inside [low, low + room); a popover larger than the room starts at low.
int within(int start, int length, int low, int room) { return std::max(low, std::min(start, low + room - length)); }

}  // namespace

KavoScreenPoint KavoPopoverPlacement::nearPointer(KavoScreenPoint pointer, KavoWindowSize size, KavoScreenRect area) {
    const bool below = pointer.y < area.y + area.height / 2;
    const int x = pointer.x - size.width / 2;
    const int y = below ? pointer.y + gap : pointer.y - gap - size.height;
    return {within(x, size.width, area.x, area.width), within(y, size.height, area.y, area.height)};
}

KavoScreenPoint KavoPopoverPlacement::centred(KavoWindowSize size, KavoScreenRect area) {
    return {area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2};
}

}  // namespace vorn
