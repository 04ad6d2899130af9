#include "app/ViewState/KavoServiceDropDelegate.hpp"

namespace vorn {

void KavoServiceDropDelegate::dropEntered() const {
    // No dragged row: the drag began elsewhere, for example text from another application.
    const auto dragged = dragState.draggingServiceID.get();
    if (!dragged || *dragged == targetID) return;
    viewModel.reorder(*dragged, targetID);
}

bool KavoServiceDropDelegate::performDrop() const {
    dragState.endDrag();
    return true;
}

}  // namespace vorn
