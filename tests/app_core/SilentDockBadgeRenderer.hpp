#pragma once

#include "app/Interfaces/KavoDockBadgeRendering.hpp"

namespace vorn::test {

// A dock tile nobody sees, for runs that measure the workspace rather than the tile.
class SilentDockBadgeRenderer final : public KavoDockBadgeRendering {
public:
    void apply(const KavoDockBadgePlan&) override {}
    void reset() override {}
    void requestAttention() override {}
    void endAttentionRequest() override {}
};

}  // namespace vorn::test
