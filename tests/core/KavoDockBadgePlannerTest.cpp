/*
 * Checks how unread counts and activity dots of the services become the Dock badge plan, and pins
 * the colours the badges draw on. The fixture builds services and a matching state map, and each
 * test hands both to KavoDockBadgePlanner::plan with a slot count and flags. The plan either
 * carries just a total or a sorted row of pills, with a last "Other" pill for the services that do
 * not fit. The closing tests cover the choice of text colour and the table of accent swatches.
 */
#include "core/Services/KavoAccentSwatch.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vorn {
namespace {

using States = std::map<VornUUID, KavoServiceRuntimeState>;

class DockPlan : public testing::Test {
protected:
    // Services at order indices 0, 1, ... with these counts (-1: a dot and no count).
    void addServices(std::initializer_list<std::int64_t> counts) {
        // Name, colour and order index all come from the current list size, so a second call
        // continues the numbering: after two services the next is S2 with colour 0x100002.
        for (const auto count : counts) {
            KavoServiceInstance s;
            s.id = VornUUID::random();
            s.name = "S" + std::to_string(services.size());
            s.accentHex = 0x100000 + static_cast<std::uint32_t>(services.size());
            s.orderIndex = static_cast<std::int64_t>(services.size());
            KavoServiceRuntimeState state;
            state.unreadCount = count < 0 ? 0 : count;
            state.hasActivityDot = count < 0;
            states[s.id] = state;
            services.push_back(s);
        }
    }
    // Flattens the pills to "name:label" in plan order, with Do Not Disturb off, so a whole row
    // compares in one line.
    std::vector<std::string> labels(int slots, bool colored = true) const {
        std::vector<std::string> out;
        for (const auto& b :
             KavoDockBadgePlanner::plan(services, states, false, colored, slots, VornLanguage::en).badges) {
            out.push_back(b.serviceName + ":" + b.label);
        }
        return out;
    }
    std::vector<KavoServiceInstance> services;
    States states;
};

TEST_F(DockPlan, NothingToShowUnlessDoNotDisturb) {
    EXPECT_TRUE(KavoDockBadgePlanner::plan({}, {}, false, true, 4, VornLanguage::en).isEmpty());
    addServices({3});
    // The service stays in the list but has no state, which must count as nothing unread rather
    // than fail.
    states.clear();
    const auto quiet = KavoDockBadgePlanner::plan(services, states, false, true, 4, VornLanguage::en);
    EXPECT_TRUE(quiet.isEmpty());
    EXPECT_EQ(quiet.totalUnreadCount, 0);
    EXPECT_FALSE(KavoDockBadgePlanner::plan(services, states, true, true, 4, VornLanguage::en).isEmpty());
}

TEST_F(DockPlan, PlainBadgeCarriesOnlyTheTotal) {
    addServices({3, 5});
    const auto plan = KavoDockBadgePlanner::plan(services, states, false, false, 4, VornLanguage::en);
    EXPECT_TRUE(plan.badges.empty());
    EXPECT_EQ(plan.totalUnreadCount, 8);
    EXPECT_FALSE(plan.usesColoredPerServiceBadges);

    // A total beyond the largest number stops there rather than wrapping.
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    // The first two services add 8, so the true sum would pass the largest value by 4.
    addServices({largest - 4});
    EXPECT_EQ(KavoDockBadgePlanner::plan(services, states, false, false, 4, VornLanguage::en).totalUnreadCount,
              largest);
}

TEST_F(DockPlan, PillsByCountThenOrderWithAnOverflowPill) {
    addServices({9, 1, 4, 4, 2});
    // By count the order is 9, 4, 4, 2, 1, and the lower order index puts S2 before S3. The
    // overflow pill takes one of the four slots, so three services are shown and the rest sum to 2
    // + 1 = 3.
    EXPECT_EQ(labels(4), (std::vector<std::string>{"S0:9", "S2:4", "S3:4", "Other:+3"}));
    // Even one slot gives a service pill and an overflow pill, the latter holding 1 + 4 + 4 + 2 =
    // 11. Zero and negative slot counts are treated as one.
    const std::vector<std::string> oneSlot = {"S0:9", "Other:+11"};
    EXPECT_EQ(labels(1), oneSlot);
    EXPECT_EQ(labels(0), oneSlot);
    EXPECT_EQ(labels(-3), oneSlot);
    // Ten slots would hold all five services, so the equal result shows that the slot count is
    // capped at four.
    EXPECT_EQ(labels(10), labels(4));

    const auto plan = KavoDockBadgePlanner::plan(services, states, true, true, 4, VornLanguage::en);
    const auto& overflow = plan.badges.back();
    // The overflow pill stands for several services, so it has no service id and takes a fixed
    // colour of its own.
    EXPECT_EQ(overflow, (KavoDockBadgeItem{std::nullopt, "Other", "+3", 0x38E8FF, 3, false, true}));
    EXPECT_EQ(plan.badges.front(), (KavoDockBadgeItem{services[0].id, "S0", "9", 0x100000, 9, false, false}));
    EXPECT_EQ(plan.totalUnreadCount, 20);
    EXPECT_TRUE(plan.doNotDisturb);
}

TEST_F(DockPlan, ExactlyAsManyEntriesAsSlotsNeedNoOverflow) {
    addServices({1, 2, 3, 4});
    EXPECT_EQ(labels(4), (std::vector<std::string>{"S3:4", "S2:3", "S1:2", "S0:1"}));
}

TEST_F(DockPlan, LargeCountsAndDots) {
    addServices({150, -1, -1, 7, 120});
    // Only the label is capped; the counts checked below keep the full 150 and 129. A service
    // shows "99+" and the overflow pill "+99".
    EXPECT_EQ(labels(2), (std::vector<std::string>{"S0:99+", "Other:+99"}));
    const auto plan = KavoDockBadgePlanner::plan(services, states, false, true, 2, VornLanguage::en);
    EXPECT_EQ(plan.badges[0].count, 150);
    EXPECT_EQ(plan.badges[1].count, 129);  // 120 + 7 + 1 + 1
    EXPECT_TRUE(plan.hasAnyActivityDot);
    // Dots come after counts and show as a bullet.
    EXPECT_EQ(labels(4), (std::vector<std::string>{"S0:99+", "S4:99+", "S3:7", "Other:+2"}));
    // Leaves 150 and the two dots, which fit without overflow. The states of the removed services
    // stay in the map, yet the plan follows the service list and S1 comes second.
    services.resize(3);
    const auto dots = KavoDockBadgePlanner::plan(services, states, false, true, 4, VornLanguage::en);
    EXPECT_EQ(dots.badges[1], (KavoDockBadgeItem{services[1].id, "S1", "\xE2\x80\xA2", 0x100001, 0, true, false}));
}

TEST_F(DockPlan, ACountHidesTheDotAndSleepingServicesStillCount) {
    addServices({2, 3});
    states[services[0].id].hasActivityDot = true;
    states[services[1].id].lifecycle = KavoServiceLifecycle::sleeping;
    const auto plan = KavoDockBadgePlanner::plan(services, states, false, true, 4, VornLanguage::en);
    EXPECT_FALSE(plan.hasAnyActivityDot);
    EXPECT_EQ(plan.totalUnreadCount, 5);
    // Sorted by count, the service with 3 comes first, so index 1 is the one with 2 unread and the
    // dot.
    EXPECT_FALSE(plan.badges[1].isDotOnly);
}

TEST_F(DockPlan, EqualInputsGiveEqualPlans) {
    addServices({2, 3});
    const auto a = KavoDockBadgePlanner::plan(services, states, false, true, 4, VornLanguage::en);
    EXPECT_EQ(a, KavoDockBadgePlanner::plan(services, states, false, true, 4, VornLanguage::en));
    auto b = a;
    b.badges[0].label = "x";
    // The plans differ only inside one badge, so equality has to reach into the badge list.
    EXPECT_NE(a, b);
    b = a;
    b.badges[1].accentHex = 0;
    EXPECT_NE(a, b);
}

TEST(KavoDockBadgePlanner, DarkTextOnLightColours) {
    // The last of these is the overflow pill's colour, which therefore takes dark text.
    for (const std::uint32_t light : {0xFFFFFFu, 0xF59E0Bu, 0x38E8FFu})
        EXPECT_TRUE(KavoDockBadgePlanner::prefersDarkText(light));
    for (const std::uint32_t dark : {0x000000u, 0x5865F2u, 0xEA4335u})
        EXPECT_FALSE(KavoDockBadgePlanner::prefersDarkText(dark));
}

TEST(KavoAccentSwatch, TwelveNamedColoursInOrder) {
    const auto& all = KavoAccentSwatch::all();
    ASSERT_EQ(all.size(), 12u);
    // The escapes are UTF-8 bytes for Turkish letters outside ASCII.
    EXPECT_EQ(all.front(), (KavoAccentSwatch{0x25D366, "WhatsApp Green", "WhatsApp Ye\xC5\x9Fili"}));
    EXPECT_EQ(all[7].nameTR, "\xC4\xB0\xC5\x9F Kehribar\xC4\xB1");
    // A swatch has no separate identifier: id() is its colour value.
    EXPECT_EQ(all.back().id(), 0x0A66C2u);
}

}  // namespace
}  // namespace vorn
