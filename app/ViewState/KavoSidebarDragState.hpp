#pragma once

#include <optional>

#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Which rail row is being dragged, shared by the rail's rows and their drop targets.
// Set when a drag starts from a row; cleared by a drop on a row or by the end of that drag.
class KavoSidebarDragState {
public:
    OwnedPublished<std::optional<VornUUID>, KavoSidebarDragState> draggingServiceID;

    void beginDrag(const VornUUID& serviceID) { draggingServiceID.set(serviceID); }
    void endDrag() { draggingServiceID.set(std::nullopt); }
};

}  // namespace vorn
