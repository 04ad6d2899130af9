/*
 * Checks which services may be put to sleep, both automatically after an idle time and on request.
 * The fixture keeps a service list and a state map side by side: add() fills both, and automatic()
 * and manual() pass them to the policy with the shown services. Time is a fixed value handed to
 * the policy, so idle times are exact to the second.
 */
#include "core/Services/KavoHibernationPolicy.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace std::chrono;
using Lifecycle = KavoServiceLifecycle;

class Hibernation : public testing::Test {
protected:
    const system_clock::time_point now = system_clock::time_point(seconds(1'800'000'000));

    VornUUID add(Lifecycle lifecycle, seconds idle, bool keepAwake = false, bool audio = false) {
        KavoServiceInstance s;
        s.id = VornUUID::random();
        s.keepAwake = keepAwake;
        // Far in the past, so a service that has lost its last active time counts as idle for 1000
        // hours.
        s.createdAt = now - hours(1000);
        KavoServiceRuntimeState state;
        state.lifecycle = lifecycle;
        state.isPlayingAudio = audio;
        state.lastActiveAt = now - idle;
        states[s.id] = state;
        services.push_back(s);
        return s.id;
    }
    std::vector<VornUUID> automatic(std::int64_t minutes, std::optional<VornUUID> active = std::nullopt,
                                    std::optional<VornUUID> secondary = std::nullopt) const {
        return KavoHibernationPolicy::candidatesForAutoHibernation(services, states, active, secondary, minutes, now);
    }
    std::vector<VornUUID> manual(bool includePinned, std::optional<VornUUID> active = std::nullopt,
                                 std::optional<VornUUID> secondary = std::nullopt) const {
        return KavoHibernationPolicy::inactiveResidentIDs(services, states, active, secondary, includePinned);
    }

    std::vector<KavoServiceInstance> services;
    KavoHibernationPolicy::States states;
};

// The threshold is inclusive: at 30 minutes a service qualifies, at 29:59 it does not. A page
// still loading counts as resident and qualifies as well.
TEST_F(Hibernation, IdleForExactlyTheThresholdIsACandidate) {
    const auto exact = add(Lifecycle::awake, minutes(30));
    add(Lifecycle::awake, minutes(30) - seconds(1));
    const auto loading = add(Lifecycle::loading, hours(2));
    add(Lifecycle::awake, -minutes(5));  // active in the future: negative idle time
    EXPECT_EQ(automatic(30), (std::vector<VornUUID>{exact, loading}));
    // Zero or negative minutes turn automatic sleep off instead of making everything a candidate.
    EXPECT_TRUE(automatic(0).empty());
    EXPECT_TRUE(automatic(-1).empty());
    // Absurdly long settings never overflow; nothing is idle that long.
    EXPECT_TRUE(automatic(std::numeric_limits<std::int64_t>::max()).empty());
}

TEST_F(Hibernation, WithoutALastActiveTimeIdleCountsFromCreation) {
    const auto id = add(Lifecycle::awake, seconds(0));
    states[id].lastActiveAt.reset();
    EXPECT_EQ(automatic(60), std::vector<VornUUID>{id});
    // One minute short of the 60 asked for, which shows that the creation time is really what is
    // measured.
    services[0].createdAt = now - minutes(59);
    EXPECT_TRUE(automatic(60).empty());
}

TEST_F(Hibernation, ShownPinnedAndPlayingServicesStayAwake) {
    const auto active = add(Lifecycle::awake, hours(5));
    const auto secondary = add(Lifecycle::awake, hours(5));
    const auto pinned = add(Lifecycle::awake, hours(5), true);
    const auto playing = add(Lifecycle::awake, hours(5), false, true);
    const auto idle = add(Lifecycle::awake, hours(5));
    // Playing audio protects a service here but not in the manual list below, where only being
    // shown or, unless included, being pinned keeps it out.
    EXPECT_EQ(automatic(10, active, secondary), std::vector<VornUUID>{idle});
    EXPECT_EQ(manual(false, active, secondary), (std::vector<VornUUID>{playing, idle}));
    EXPECT_EQ(manual(true, active, secondary), (std::vector<VornUUID>{pinned, playing, idle}));
    // With no shown service, none is excluded for being shown.
    EXPECT_EQ(manual(false), (std::vector<VornUUID>{active, secondary, playing, idle}));
}

TEST_F(Hibernation, OnlyResidentServicesAreReturnedInListOrder) {
    add(Lifecycle::notLoaded, hours(5));
    add(Lifecycle::sleeping, hours(5));
    const auto missing = add(Lifecycle::awake, hours(5));
    // Leaves the service in the list without a state, which must read as not resident.
    states.erase(missing);
    const auto b = add(Lifecycle::loading, hours(5));
    const auto a = add(Lifecycle::awake, hours(5));
    // The list now holds a at index 3 and b at index 4. The ids are random, so a result in map
    // order would match only by chance.
    std::swap(services[3], services[4]);  // list order differs from insertion and from the map's order
    EXPECT_EQ(automatic(1), (std::vector<VornUUID>{a, b}));
    EXPECT_EQ(manual(false), (std::vector<VornUUID>{a, b}));
}

}  // namespace
}  // namespace vorn
