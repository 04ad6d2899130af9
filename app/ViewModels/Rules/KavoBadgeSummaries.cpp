#include "app/ViewModels/Rules/KavoBadgeSummaries.hpp"

#include "core/Services/KavoDockBadgePlanner.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace vorn {
namespace {

constexpr int dockBadgeSlots = 4;

}  // namespace

KavoBadgeSummaries::KavoBadgeSummaries(Parts parts) : parts_(std::move(parts)) {
    const auto changed = [this](const auto&) { updateSoon(); };
    sourceChanges_.push_back(parts_.serviceList.services.signalChanged().connect(changed));
    sourceChanges_.push_back(parts_.runtime.runtimeStates.signalChanged().connect(changed));
    sourceChanges_.push_back(parts_.settings.settings.signalChanged().connect(changed));
    // The counts are drawn in the language's digits.
    sourceChanges_.push_back(parts_.settings.language.signalChanged().connect(changed));
    // The first turn draws the counts the workspace starts with.
    updateSoon();
}

KavoDockBadgePlan KavoBadgeSummaries::currentPlan() const {
    const auto& settings = parts_.settings.settings.get();
    return KavoDockBadgePlanner::plan(parts_.serviceList.services.get(), parts_.runtime.runtimeStates.get(),
                                      settings.doNotDisturb, settings.coloredDockBadges, dockBadgeSlots,
                                      parts_.settings.language.get());
}

ScopedConnection KavoBadgeSummaries::show(KavoBadgePlanDisplay& display) {
    display.apply(currentPlan());
    return shownDisplays_.connect([&display](const KavoDockBadgePlan& plan) { display.apply(plan); });
}

KavoBadgeSummaries::Sources KavoBadgeSummaries::currentSources() const {
    const auto& settings = parts_.settings.settings.get();
    Sources sources{{}, settings.doNotDisturb, settings.coloredDockBadges, parts_.settings.language.get()};
    for (const auto& service : parts_.serviceList.services.get()) {
        const auto& state = parts_.runtime.stateOf(service.id);
        if (!state.hasUnreadIndicator()) continue;
        sources.counted.push_back(
            {service.id, service.name, service.accentHex, service.orderIndex, state.unreadCount, state.hasActivityDot});
    }
    return sources;
}

void KavoBadgeSummaries::updateSoon() {
    if (plannedUpdate_.active()) return;
    plannedUpdate_ = parts_.scheduler.after(Scheduler::Duration::zero(), [this] { update(); });
}

void KavoBadgeSummaries::update() {
    // Has run, or runs ahead of its turn: the next change plans anew.
    plannedUpdate_.cancel();
    auto sources = currentSources();
    if (sources == drawnFrom_) return;
    drawnFrom_ = std::move(sources);
    const auto plan = currentPlan();
    parts_.dock.apply(plan);
    shownDisplays_.emit(plan);
}

std::int64_t KavoBadgeSummaries::totalUnreadCount() const { return currentPlan().totalUnreadCount; }

void KavoBadgeSummaries::previewColoredDockBadgesTemporarily() {
    previewTask_.cancel();
    // Changes made before the preview in this turn are drawn first, and the samples then cover them.
    if (plannedUpdate_.active()) update();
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
    parts_.dock.apply(KavoDockBadgePlan{badges, total, false, false, parts_.settings.settings.get().coloredDockBadges});
    parts_.banners.showToast(toastWords("Showing live dock badge preview for 4 seconds…",
                                        "Dock üzerinde 4 saniyelik renkli rozet önizlemesi gösteriliyor…"),
                             "app.badge.fill");
    previewTask_ = parts_.scheduler.after(std::chrono::seconds(4), [this] { parts_.dock.apply(currentPlan()); });
}

void KavoBadgeSummaries::stop() {
    previewTask_.cancel();
    plannedUpdate_.cancel();
    sourceChanges_.clear();
}

}  // namespace vorn
