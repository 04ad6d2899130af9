#include "app/ViewModels/KavoBadgeSummaries.hpp"

#include "core/Services/KavoDockBadgePlanner.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace vorn {
namespace {

constexpr int dockBadgeSlots = 4;

}  // namespace

KavoBadgeSummaries::KavoBadgeSummaries(Parts parts) : parts_(std::move(parts)) {}

void KavoBadgeSummaries::sync() {
    const auto& settings = parts_.settings.settings.get();
    const auto plan = KavoDockBadgePlanner::plan(parts_.serviceList.services.get(), parts_.runtime.runtimeStates.get(),
                                                 settings.doNotDisturb, settings.coloredDockBadges, dockBadgeSlots,
                                                 parts_.settings.language.get());
    parts_.renderer.apply(plan);
    if (parts_.unreadSummaryChanged) parts_.unreadSummaryChanged(plan.totalUnreadCount, settings.doNotDisturb);
}

long long KavoBadgeSummaries::totalUnreadCount() const {
    return parts_.runtime.totalUnreadCount(parts_.serviceList.services.get());
}

bool KavoBadgeSummaries::totalHasActivityDot() const {
    return parts_.runtime.totalHasActivityDot(parts_.serviceList.services.get());
}

void KavoBadgeSummaries::previewColoredDockBadgesTemporarily() {
    previewTask_.cancel();
    std::vector<KavoDockBadgeItem> badges;
    const auto& list = parts_.serviceList.services.get();
    if (list.size() < 2) {
        badges = {{std::nullopt, "WhatsApp", "2", 0x25D366, 2, false, false},
                  {std::nullopt, "Telegram", "1", 0x2AABEE, 1, false, false},
                  {std::nullopt, "Messenger", "3", 0x8B5CF6, 3, false, false}};
    } else {
        for (size_t i = 0; i < list.size() && i < 3; ++i) {
            const auto count = static_cast<std::int64_t>(i + 1);
            badges.push_back({list[i].id, list[i].name, std::to_string(count), list[i].accentHex, count, false, false});
        }
    }
    std::int64_t total = 0;
    for (const auto& badge : badges) total += badge.count;
    parts_.renderer.apply(
        KavoDockBadgePlan{badges, total, false, false, parts_.settings.settings.get().coloredDockBadges});
    parts_.banners.showToast(toastWords("Showing live dock badge preview for 4 seconds…",
                                        "Dock üzerinde 4 saniyelik renkli rozet önizlemesi gösteriliyor…"),
                             "app.badge.fill");
    previewTask_ = parts_.scheduler.after(std::chrono::seconds(4), [this] { sync(); });
}

}  // namespace vorn
