#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <cairomm/surface.h>

#include "kit/System/CoalescedIdleAction.hpp"

#include "app/Interfaces/KavoDockBadgeRendering.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"

namespace vorn {

class KavoLauncherBadge;

// Shows the unread state on the dock: the launcher entry carries the count (the only badge a
// Linux dock shows), and coloured plans are also drawn as a tile image for where one can be shown.
// The launcher hears a value once per main-loop turn at most, and only when it differs from the
// last one sent: counts that change several times before a frame end on the last of them.
class KavoDockBadgeRenderer final : public KavoDockBadgeRendering {
public:
    // Without a launcher entry only the tile image is kept.
    explicit KavoDockBadgeRenderer(std::shared_ptr<KavoLauncherBadge> launcher);

    void apply(const KavoDockBadgePlan& plan) override;
    void reset() override;
    void requestAttention() override;
    void endAttentionRequest() override;

    // The coloured tile of the plan last applied; empty in plain mode, after reset and for empty
    // plans. Drawn when first asked for: counts change with every page event, and no Linux dock
    // shows the tile in place of the icon.
    Cairo::RefPtr<Cairo::ImageSurface> tileImage();

    // The count the launcher shows for a plan: nothing below 1.
    static std::optional<std::int64_t> launcherCount(const KavoDockBadgePlan& plan);

private:
    struct LauncherValue {
        std::optional<std::int64_t> count;
        bool urgent = false;
        bool operator==(const LauncherValue&) const = default;
    };

    void sendLauncherSoon();
    void sendLauncher();

    std::shared_ptr<KavoLauncherBadge> launcher_;
    std::optional<LauncherValue> lastSent_;
    CoalescedIdleAction sendSoon_{[this] { sendLauncher(); }};
    std::optional<KavoDockBadgePlan> lastAppliedPlan_;
    Cairo::RefPtr<Cairo::ImageSurface> tileImage_;
    std::optional<std::int64_t> count_;
    bool urgent_ = false;
};

}  // namespace vorn
