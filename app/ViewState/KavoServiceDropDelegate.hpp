#pragma once

#include "app/ViewModels/Contracts/KavoServiceReordering.hpp"
#include "app/ViewState/KavoSidebarDragState.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// What a rail row does with a drag over it: entering the row moves the dragged service to
// this row's place at once (the order is saved on every step, not on release), and a drop
// only ends the drag. Made anew for each row; the payload of a drop is never read.
struct KavoServiceDropDelegate {
    VornUUID targetID;
    KavoSidebarDragState& dragState;
    KavoServiceReordering& viewModel;

    void dropEntered() const;
    // Always accepts, so a drop of foreign text also just clears the drag.
    bool performDrop() const;
};

}  // namespace vorn
