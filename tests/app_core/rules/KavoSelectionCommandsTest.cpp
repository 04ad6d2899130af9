/*
 * Drives the selection commands and checks what comes with a selection: the page load, the idle
 * stamp, the unread count, the feed and the remembered id. A choice by the user brings all of
 * these, while a fallback to another service or a move of one already on screen brings fewer.
 * Tests build their services with make or makeWithABC before touching the commands, since there is
 * no shared SetUp. Time comes from the fixture's clock, so stamps can be compared exactly.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <chrono>
#include <optional>
#include <vector>

namespace vorn::test::rules {
namespace {

using namespace std::chrono_literals;

class KavoSelectionCommandsTest : public RulePartsFixture {
protected:
    KavoSelectionCommands& commands() { return parts->selectionCommands; }
};

TEST_F(KavoSelectionCommandsTest, ChoosingAServiceBringsItsWholeRule) {
    makeWithABC();
    commands().selectService(a.id, true);
    // Moves the time away from A's own selection, so that a stamp equal to now can come only from
    // leaving A.
    clock.advance(5min);
    unseenNotification(b.id);
    ASSERT_EQ(state(b.id).unreadCount, 1);
    // Settles the redraws caused by the notification first; otherwise they would be counted with
    // those of the selection below.
    scheduler.runPending();
    const auto plansBefore = dock->applied.size();

    commands().selectService(b.id, true);
    EXPECT_EQ(selected(), b.id);
    EXPECT_EQ(state(a.id).lastActiveAt, clock.now()) << "the one left starts its idle clock";
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(pool->created, (std::vector<VornUUID>{a.id, b.id}));
    EXPECT_EQ(state(b.id).unreadCount, 0);
    scheduler.runPending();
    // Selecting B and clearing its unread count together cost one dock plan, not one for each
    // change.
    EXPECT_EQ(dock->applied.size(), plansBefore + 1);
    EXPECT_TRUE(feedReadFor(b.id));
    EXPECT_EQ(storedSettings().lastSelectedServiceID, b.id);

    // Without waking, nothing is loaded; an unknown id changes nothing at all.
    commands().selectService(c.id, false);
    EXPECT_EQ(state(c.id).lifecycle, KavoServiceLifecycle::notLoaded);
    const auto statesBefore = parts->runtime.runtimeStates.get();
    commands().selectService(VornUUID::random(), true);
    EXPECT_EQ(selected(), c.id);
    EXPECT_EQ(parts->runtime.runtimeStates.get(), statesBefore);
    EXPECT_EQ(storedSettings().lastSelectedServiceID, c.id);
}

TEST_F(KavoSelectionCommandsTest, TheAdjacentServiceWrapsWithinTheVisibleGroup) {
    auto g1 = service("G1", 3), g2 = service("G2", 4);
    g1.workspaceGroup = "Home";
    // The spellings differ on purpose: "Home", "HOME" and the chosen "home" must count as one
    // group.
    g2.workspaceGroup = "HOME";
    make({a, b, c, g1, g2});
    commands().selectAdjacentService(+1);
    EXPECT_EQ(selected(), a.id) << "from no selection: the first";
    struct Case {
        const char* name;
        std::optional<std::string> group;
        const KavoServiceInstance* from;
        int offset;
        const KavoServiceInstance* expected;
    };
    // With no group the list is A, B, C, G1, G2, indexes 0 to 4. A step of +7 from A gives 7 mod 5
    // = 2, which is C, and -1 from A wraps to 4, which is G2. In the group only G1 and G2 count,
    // so -1 from G1 lands on G2. A start outside the group goes to its first service even when the
    // offset is negative.
    const std::vector<Case> cases{
        {"next", std::nullopt, &a, +1, &b},
        {"previous", std::nullopt, &b, -1, &a},
        {"past the end", std::nullopt, &g2, +1, &a},
        {"before the start", std::nullopt, &a, -1, &g2},
        {"a long step", std::nullopt, &a, +7, &c},
        {"within the group", "home", &g1, +1, &g2},
        {"wrapping in the group", "home", &g1, -1, &g2},
        {"from outside the group: its first", "home", &b, -1, &g1},
    };
    // Inside the loop c is the case and hides the fixture's service C; the table above took its
    // pointers to the services before that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parts->selection.selectWorkspaceGroup(c.group);
        commands().selectService(c.from->id, false);
        commands().selectAdjacentService(c.offset);
        EXPECT_EQ(selected(), c.expected->id);
    }

    const auto before = selected();
    parts->selection.selectWorkspaceGroup("nobody");
    commands().selectAdjacentService(+1);
    EXPECT_EQ(selected(), before) << "an empty group moves nothing";
}

TEST_F(KavoSelectionCommandsTest, AtStartTheLastSelectedServiceReturnsWhileItIsListed) {
    struct Case {
        const char* name;
        std::vector<KavoServiceInstance> listed;
        std::optional<VornUUID> last;
        std::optional<VornUUID> expected;
    };
    const std::vector<Case> cases{
        {"listed", {a, b, c}, b.id, b.id},
        {"removed since", {a, c}, b.id, a.id},
        {"none remembered", {a, b}, std::nullopt, a.id},
        {"no services", {}, b.id, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KavoSettings s;
        s.lastSelectedServiceID = c.last;
        // Rebuilds the parts with the remembered id already in the settings, as restoreAtStart
        // must find it there.
        make(c.listed, s);
        commands().restoreAtStart();
        EXPECT_EQ(selected(), c.expected);
        EXPECT_TRUE(pool->resident.empty()) << "the start wakes the selection itself";
        EXPECT_EQ(storedSettings().lastSelectedServiceID, c.last) << "a fallback is not remembered";
    }
}

TEST_F(KavoSelectionCommandsTest, AfterTheListChangedAGoneSelectionFallsOnTheFirstService) {
    makeWithABC();
    commands().selectService(b.id, false);
    // Waking is allowed here, yet nothing may load: the flag matters when the selection has to
    // move, not when it stays.
    commands().keepSelectionListed(true);
    EXPECT_EQ(selected(), b.id) << "a listed selection stays";
    EXPECT_TRUE(pool->created.empty());

    unseenNotification(a.id);
    // Takes the service out of the list directly instead of through the removal command, so that
    // keepSelectionListed is tested by itself.
    parts->serviceList.remove(b.id);
    commands().keepSelectionListed(false);
    EXPECT_EQ(selected(), a.id);
    EXPECT_TRUE(pool->created.empty());
    EXPECT_FALSE(feedReadFor(a.id)) << "a fallback is not a visit";
    EXPECT_EQ(state(a.id).unreadCount, 1);
    // Still the removed B: the fallback to A leaves the remembered id as the user's last choice
    // set it.
    EXPECT_EQ(storedSettings().lastSelectedServiceID, b.id);

    parts->serviceList.remove(a.id);
    commands().keepSelectionListed(true);
    EXPECT_EQ(selected(), c.id);
    // C is the first page loaded in this test, because this is the first fallback that was asked
    // to wake its service.
    EXPECT_EQ(pool->created, std::vector<VornUUID>{c.id});

    parts->serviceList.remove(c.id);
    commands().keepSelectionListed(true);
    EXPECT_EQ(selected(), std::nullopt);
}

TEST_F(KavoSelectionCommandsTest, AServiceAlreadyOnScreenComesToTheMainPaneAsItIs) {
    makeWithABC();
    commands().selectService(a.id, true);
    unseenNotification(b.id);
    clock.advance(1min);
    commands().selectShownService(b.id);
    EXPECT_EQ(selected(), b.id);
    EXPECT_EQ(storedSettings().lastSelectedServiceID, b.id);
    // The stamp is still the one from a minute ago, when A was selected; selectService would have
    // set it to now.
    EXPECT_EQ(state(a.id).lastActiveAt, clock.now() - 1min) << "not stamped: it stays on screen";
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::notLoaded);
    EXPECT_EQ(state(b.id).unreadCount, 1);
    EXPECT_FALSE(feedReadFor(b.id));

    commands().selectShownService(VornUUID::random());
    EXPECT_EQ(selected(), b.id);
}

}  // namespace
}  // namespace vorn::test::rules
