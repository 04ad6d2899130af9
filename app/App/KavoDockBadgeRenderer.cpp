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
    sendLauncherSoon();
}

Cairo::RefPtr<Cairo::ImageSurface> KavoDockBadgeRenderer::tileImage() {
    if (!lastAppliedPlan_ || !lastAppliedPlan_->usesColoredPerServiceBadges || lastAppliedPlan_->isEmpty()) return {};
    if (!tileImage_) tileImage_ = KavoDockTileCanvas::render(*lastAppliedPlan_);
    return tileImage_;
}

// Sent at once: the application may be about to exit.
void KavoDockBadgeRenderer::reset() {
    lastAppliedPlan_.reset();
    tileImage_.reset();
    count_.reset();
    urgent_ = false;
    lastSent_.reset();
    sendLauncher();
}

void KavoDockBadgeRenderer::requestAttention() {
    urgent_ = true;
    sendLauncherSoon();
}

void KavoDockBadgeRenderer::endAttentionRequest() {
    if (!urgent_) return;
    urgent_ = false;
    sendLauncherSoon();
}

void KavoDockBadgeRenderer::sendLauncherSoon() {
    if (launcher_) sendSoon_.request();
}

void KavoDockBadgeRenderer::sendLauncher() {
    const LauncherValue value{count_, urgent_};
    if (!launcher_ || lastSent_ == value) return;
    lastSent_ = value;
    launcher_->update(value.count, value.urgent);
}

}  // namespace vorn
