#pragma once

#include "app/ViewModels/KavoDockBadgeRendering.hpp"
#include "app/ViewModels/KavoLauncherBadge.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"

#include <memory>
#include <optional>

namespace vorn {

// Shows the badge plan as the launcher entry's count: the unread total, hidden at zero. Docks
// draw no coloured pills or dots, so both badge styles show the total there.
class KavoDockBadgeRenderer final : public KavoDockBadgeRendering {
public:
    explicit KavoDockBadgeRenderer(std::shared_ptr<KavoLauncherBadge> launcher);

    void apply(const KavoDockBadgePlan& plan) override;
    void reset() override;
    void requestAttention() override;
    void endAttentionRequest() override;

private:
    void send();

    std::shared_ptr<KavoLauncherBadge> launcher_;
    std::optional<KavoDockBadgePlan> lastPlan_;
    bool urgent_ = false;
};

}  // namespace vorn
