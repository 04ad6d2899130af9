#pragma once

namespace vorn {

// Marks a widget class that handles mouse drags itself: a draggable floating panel never starts
// moving from inside one.
class VornCustomDragTrackingView {
public:
    virtual ~VornCustomDragTrackingView() = default;
};

}  // namespace vorn
