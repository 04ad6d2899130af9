#include "app/App/KavoDockBadgeRenderer.hpp"

#include "app/App/KavoDockTileCanvas.hpp"
#include "app/Interfaces/KavoLauncherBadge.hpp"

namespace vorn {

KavoDockBadgeRenderer::KavoDockBadgeRenderer(std::shared_ptr<KavoLauncherBadge> launcher)
    : launcher_(std::move(launcher)) {}

std::optional<std::int64_t> KavoDockBadgeRenderer::launcherCount(const KavoDockBadgePlan& plan) {
    if (plan.totalUnreadCount < 1) return std::nullopt;
    return plan.totalUnreadCount;
}

void KavoDockBadgeRenderer::apply(const KavoDockBadgePlan& plan) {
    if (lastAppliedPlan_ && *lastAppliedPlan_ == plan) return;
    lastAppliedPlan_ = plan;
    // A dock cannot show the coloured tile in place of the icon, so the count stays on the
    // launcher in both modes.
    count_ = launcherCount(plan);
    tileImage_.reset();
    sendLauncher();
}

Cairo::RefPtr<Cairo::ImageSurface> KavoDockBadgeRenderer::tileImage() {
    if (!lastAppliedPlan_ || !lastAppliedPlan_->usesColoredPerServiceBadges || lastAppliedPlan_->isEmpty()) return {};
    if (!tileImage_) tileImage_ = KavoDockTileCanvas::render(*lastAppliedPlan_);
    return tileImage_;
}

void KavoDockBadgeRenderer::reset() {
    lastAppliedPlan_.reset();
    tileImage_.reset();
    count_.reset();
    urgent_ = false;
    sendLauncher();
}

void KavoDockBadgeRenderer::requestAttention() {
    urgent_ = true;
    sendLauncher();
}

void KavoDockBadgeRenderer::endAttentionRequest() {
    if (!urgent_) return;
    urgent_ = false;
    sendLauncher();
}

void KavoDockBadgeRenderer::sendLauncher() {
    if (launcher_) launcher_->update(count_, urgent_);
}

}  // namespace vorn
