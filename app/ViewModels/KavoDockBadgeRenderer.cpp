#include "app/ViewModels/KavoDockBadgeRenderer.hpp"

namespace vorn {

KavoDockBadgeRenderer::KavoDockBadgeRenderer(std::shared_ptr<KavoLauncherBadge> launcher)
    : launcher_(std::move(launcher)) {}

void KavoDockBadgeRenderer::apply(const KavoDockBadgePlan& plan) {
    if (lastPlan_ == plan) return;
    lastPlan_ = plan;
    send();
}

void KavoDockBadgeRenderer::reset() {
    lastPlan_.reset();
    urgent_ = false;
    send();
}

void KavoDockBadgeRenderer::requestAttention() {
    urgent_ = true;
    send();
}

void KavoDockBadgeRenderer::endAttentionRequest() {
    if (!urgent_) return;
    urgent_ = false;
    send();
}

void KavoDockBadgeRenderer::send() {
    std::optional<std::int64_t> count;
    if (lastPlan_ && lastPlan_->totalUnreadCount > 0) count = lastPlan_->totalUnreadCount;
    launcher_->update(count, urgent_);
}

}  // namespace vorn
