#pragma once

namespace vorn {

struct KavoDockBadgePlan;

// The dock tile as the workspace drives it.
class KavoDockBadgeRendering {
public:
    virtual ~KavoDockBadgeRendering() = default;
    // Shows the plan unless it equals the last one shown.
    virtual void apply(const KavoDockBadgePlan& plan) = 0;
    // Forgets the last plan and clears the tile.
    virtual void reset() = 0;
    // Asks once for the user's attention; ends when the application becomes active.
    virtual void requestAttention() = 0;
    virtual void endAttentionRequest() = 0;
};

}  // namespace vorn
