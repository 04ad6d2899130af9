#pragma once

#include "app/Interfaces/KavoBadgePlanDisplay.hpp"

namespace vorn {

// The dock tile as the workspace drives it: the planned counts, and the attention it asks for.
class KavoDockBadgeRendering : public KavoBadgePlanDisplay {
public:
    // Forgets the last plan and clears the tile.
    virtual void reset() = 0;
    // Asks once for the user's attention; ends when the application becomes active.
    virtual void requestAttention() = 0;
    virtual void endAttentionRequest() = 0;
};

}  // namespace vorn
