/*
 * Turns services and their live states into the list of pills, the unread total and the flags of
 * the dock tile. plan() first gathers one entry per service with something to show, then ranks the
 * entries and shares out the slots. Without coloured pills it stops after the gathering, with
 * totals but no pills.
 */
#include "core/Services/KavoDockBadgePlanner.hpp"

#include <algorithm>
#include <limits>

#include "kit/Localization/VornNumberFormat.hpp"

namespace vorn {
namespace {

// A page may report any count: the total stops at the largest number rather than wrapping.
std::int64_t countsAdded(std::int64_t total, std::int64_t count) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(total, count, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

// Points into the caller's service list, so it must not outlive the plan() call. A count above
// zero comes with dot false, and a dot with count 0.
struct Entry {
    const KavoServiceInstance* service;
    std::int64_t count;
    bool dot;
};

std::string pillLabel(std::int64_t count, const VornNumberFormat& numbers) {
    if (count < 1) return "\xE2\x80\xA2";  // •
    return *numbers.badge(count, 99);
}

KavoDockBadgeItem servicePill(const Entry& e, const VornNumberFormat& numbers) {
    return {e.service->id,
            e.service->name,
            pillLabel(e.count, numbers),
            e.service->accentHex,
            e.count,
            e.count == 0 && e.dot,
            false};
}

// Only the label stops at 99: a sum of 150 reads +99 while count stays 150.
KavoDockBadgeItem overflowPill(std::int64_t sum, const VornNumberFormat& numbers) {
    return {std::nullopt,
            "Other",
            "+" + numbers.integer(std::min<std::int64_t>(sum, 99)),
            KavoDockBadgePlanner::overflowCyanHex,
            sum,
            false,
            true};
}

}  // namespace

KavoDockBadgePlan KavoDockBadgePlanner::plan(const std::vector<KavoServiceInstance>& services,
                                             const std::map<VornUUID, KavoServiceRuntimeState>& runtimeStates,
                                             bool doNotDisturb, bool coloredPerServiceBadges, int maxSlots,
                                             VornLanguage language) {
    const auto& numbers = VornNumberFormat::of(language);
    const std::size_t slots = static_cast<std::size_t>(std::clamp(maxSlots, 1, 4));
    std::vector<const KavoServiceInstance*> ordered;
    for (const auto& s : services) ordered.push_back(&s);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->orderIndex < b->orderIndex; });

    KavoDockBadgePlan plan;
    plan.doNotDisturb = doNotDisturb;
    plan.usesColoredPerServiceBadges = coloredPerServiceBadges;
    std::vector<Entry> entries;
    for (const auto* service : ordered) {
        const auto it = runtimeStates.find(service->id);
        if (it == runtimeStates.end()) continue;
        const auto& state = it->second;
        // Unread messages win over a dot, so a service with both adds to the total but does not
        // set hasAnyActivityDot.
        if (state.unreadCount > 0) {
            plan.totalUnreadCount = countsAdded(plan.totalUnreadCount, state.unreadCount);
            entries.push_back({service, state.unreadCount, false});
        } else if (state.hasActivityDot) {
            entries.push_back({service, 0, true});
            plan.hasAnyActivityDot = true;
        }
    }
    if (!coloredPerServiceBadges) return plan;

    // Largest count first, so the busiest services get their own pills; dots, with count 0, come
    // last, and equal entries follow orderIndex.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.count != b.count) return a.count > b.count;
        if (a.dot != b.dot) return !a.dot;
        return a.service->orderIndex < b.service->orderIndex;
    });
    // With 3 slots, 3 entries get a pill each, while 5 get 2 pills and leave the last slot to the
    // overflow.
    const std::size_t pills = entries.size() <= slots ? entries.size() : std::max<std::size_t>(1, slots - 1);
    for (std::size_t i = 0; i < pills; ++i) plan.badges.push_back(servicePill(entries[i], numbers));
    if (pills < entries.size()) {
        // A dot adds 1: counts 7 and 2 and a dot in 2 slots show a pill for 7 and an overflow of 2
        // + 1 = 3.
        std::int64_t sum = 0;
        for (std::size_t i = pills; i < entries.size(); ++i)
            sum += std::max<std::int64_t>(entries[i].count, entries[i].dot ? 1 : 0);
        plan.badges.push_back(overflowPill(sum, numbers));
    }
    return plan;
}

bool KavoDockBadgePlanner::prefersDarkText(std::uint32_t colorHex) {
    const double red = ((colorHex >> 16) & 0xFF) / 255.0;
    const double green = ((colorHex >> 8) & 0xFF) / 255.0;
    const double blue = (colorHex & 0xFF) / 255.0;
    // Weighted brightness from 0 to 1, green counting most: 0x38E8FF gives about 0.77 and takes
    // dark text, pure red gives 0.2126 and takes light.
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue > 0.62;
}

}  // namespace vorn
