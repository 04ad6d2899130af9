/*
 * Exercises the commands that remove, add, edit and toggle services, and follows every change
 * beyond the list: into the selection, split view, feed, runtime states, stored data and web view
 * pool. The pool records loads, mutes and cleared sessions in the order they happen, so tests
 * either clear these records or note their size before acting. Tests that check stored services
 * read them back through the store instead of trusting the list in memory.
 */
#include "app_core/rules/RulePartsFixture.hpp"
#include "core/Services/KavoServiceCatalog.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoServiceListCommandsTest : public RulePartsFixture {
protected:
    KavoServiceListCommands& commands() { return parts->serviceListCommands; }
    // Flushes first so that a pending save is visible to the load. A missing service is reported
    // with the non-fatal ADD_FAILURE, since the fatal macros cannot be used in a function that
    // returns a value; the caller then goes on with a default instance.
    KavoServiceInstance stored(const VornUUID& id) {
        EXPECT_TRUE(store->flush());
        for (const auto& s : store->loadServices())
            if (s.id == id) return s;
        ADD_FAILURE() << "not stored";
        return {};
    }
};

TEST_F(KavoServiceListCommandsTest, ARemovalTakesWhatBelongsToTheServiceAndKeepsTheSelectionListed) {
    struct Case {
        const char* name;
        const KavoServiceInstance* removed;
        const KavoServiceInstance* selectedAfter;
        bool splitOpenAfter;
    };
    // A is selected and C fills the second pane in every row. Removing A moves the selection to B,
    // the first one left, and keeps the pane; removing C closes the pane; removing B touches
    // neither.
    const std::vector<Case> cases{
        {"the selected one", &a, &b, true},
        {"the second pane's", &c, &a, false},
        {"one in the background", &b, &a, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        pool->created.clear();
        pool->clearedSessions.clear();
        makeWithABC();
        parts->selectionCommands.selectService(a.id, true);
        parts->splitViewCommands.openInSplitView(c.id);
        activation->active = false;
        parts->feedCommands.receive("gone", "body", std::nullopt, true, k.removed->id);
        // Filters the feed by the service about to go: a filter left on a removed id would keep
        // hiding the notifications of all the others.
        parts->feed.filterByService(k.removed->id);

        commands().removeService(k.removed->id);
        EXPECT_FALSE(parts->serviceList.find(k.removed->id));
        EXPECT_FALSE(parts->runtime.contains(k.removed->id));
        EXPECT_TRUE(parts->feed.notificationFeed.get().empty());
        EXPECT_FALSE(parts->feed.feedFilterServiceID.get());
        EXPECT_EQ(selected(), k.selectedAfter->id);
        // Matters most when A is removed: B was never loaded before, so the removal itself has to
        // wake it.
        EXPECT_EQ(state(k.selectedAfter->id).isResidentInMemory(), true) << "the selection shows a page";
        EXPECT_EQ(parts->splitView.secondaryServiceID.get().has_value(), k.splitOpenAfter);
        EXPECT_EQ(pool->clearedSessions, std::vector<VornUUID>{k.removed->sessionID});
        EXPECT_EQ(storedSettings().lastSelectedServiceID, a.id) << "the next start falls back by itself";
        // Empties the stored feed so that the next row does not start with entries from this one.
        store->saveNotificationFeed({});
    }

    const auto countBefore = parts->serviceList.services.get().size();
    commands().removeService(VornUUID::random());
    EXPECT_EQ(parts->serviceList.services.get().size(), countBefore);
}

TEST_F(KavoServiceListCommandsTest, ARemovalKeepsTheWebsiteDataOfASessionAListedServiceShares) {
    auto sharing = service("Sharing", 3);
    // Two services on one session: clearing its website data when B goes would also sign out or
    // reset the one that remains. The data may go once the last service using it is removed.
    sharing.sessionID = b.sessionID;
    make({a, b, c, sharing});
    commands().removeService(b.id);
    EXPECT_EQ(pool->hibernated, std::vector<VornUUID>{b.id});
    EXPECT_TRUE(pool->clearedSessions.empty());
    commands().removeService(sharing.id);
    EXPECT_EQ(pool->clearedSessions, std::vector<VornUUID>{b.sessionID});
}

TEST_F(KavoServiceListCommandsTest, NewServicesComeSelectedAndAwakeByTheSelectionsRuleAndPinnedOnesLoadAfterIt) {
    makeWithABC();
    parts->selectionCommands.selectService(a.id, true);
    const auto* slack = KavoServiceCatalog::templateFor("slack");
    const auto* messenger = KavoServiceCatalog::templateFor("messenger");
    // The expected load order rests on these two catalog recommendations, so a changed catalog
    // stops the test here instead of failing further down in a confusing way.
    ASSERT_TRUE(slack && slack->recommendedKeepAwake);
    ASSERT_TRUE(messenger && !messenger->recommendedKeepAwake);
    const auto madeBefore = pool->created.size();
    // After A, B and C the new services take indexes 3 to 6: messenger, slack, messenger, slack.
    // Index 3 loads because it is selected, 4 and 6 because they are pinned, and 5 stays unloaded.
    // The repeated templates must each give a service of their own.
    commands().addServices({*messenger, *slack, *messenger, *slack});
    const auto& list = parts->serviceList.services.get();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(selected(), list[3].id);
    EXPECT_EQ(std::vector(pool->created.begin() + static_cast<std::ptrdiff_t>(madeBefore), pool->created.end()),
              (std::vector<VornUUID>{list[3].id, list[4].id, list[6].id}))
        << "the selected one first, then the pinned ones in list order";
    EXPECT_EQ(state(list[4].id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(state(list[5].id).lifecycle, KavoServiceLifecycle::notLoaded) << "sleeps until chosen";
    EXPECT_TRUE(state(a.id).lastActiveAt) << "the one left starts its idle clock";
    EXPECT_EQ(storedSettings().lastSelectedServiceID, list[3].id);
    EXPECT_EQ(toastText(), "Added 4 services");
}

TEST_F(KavoServiceListCommandsTest, PinningASleepingServiceLoadsItAtOnceFromTheMenuOrTheSheet) {
    struct Case {
        const char* name;
        std::function<void(KavoServiceListCommands&, const KavoServiceInstance&)> flipPin;
    };
    const std::vector<Case> cases{
        {"the menu's switch", [](auto& l, const KavoServiceInstance& s) { l.toggleKeepAwake(s.id); }},
        {"the edit sheet",
         [this](auto& l, const KavoServiceInstance& s) {
             // Starts from the listed service, not from s, which is the test's own copy and stays
             // unpinned. Flipping s would pin it on both calls, and the second flip below would
             // never unpin.
             auto edited = *parts->serviceList.find(s.id);
             edited.keepAwake = !edited.keepAwake;
             l.updateService(edited);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto sleeper = service("Sleeper", 3), pinnedAsleep = service("Pinned", 4, true);
        make({a, sleeper, pinnedAsleep});
        parts->selectionCommands.selectService(a.id, true);
        const auto madeBefore = pool->created.size();

        k.flipPin(commands(), sleeper);
        // Looks only at loads made since madeBefore, which leaves out the one for A.
        EXPECT_EQ(std::vector(pool->created.begin() + static_cast<std::ptrdiff_t>(madeBefore), pool->created.end()),
                  std::vector<VornUUID>{sleeper.id});
        EXPECT_EQ(state(sleeper.id).lifecycle, KavoServiceLifecycle::loading);

        k.flipPin(commands(), sleeper);
        EXPECT_TRUE(pool->hasWebView(sleeper.id)) << "unpinned, it sleeps when it idles, not at once";

        // Asleep although pinned (put to sleep by hand): an edit that keeps the pin leaves it so.
        auto renamed = pinnedAsleep;
        renamed.name = "Renamed";
        // The load follows the change of the pin, not its value: here it is true before and after,
        // so nothing wakes, while the sleeper above went from false to true.
        commands().updateService(renamed);
        EXPECT_FALSE(pool->hasWebView(pinnedAsleep.id));
    }
}

TEST_F(KavoServiceListCommandsTest, EachSwitchFlipsOneFieldSavesItAndReachesThePage) {
    struct Case {
        const char* name;
        std::function<void(KavoServiceListCommands&, const VornUUID&)> toggle;
        // Reads the field so that false is the starting value and true the toggled one.
        // Notifications start enabled and are therefore read negated, which lets all rows share
        // the same expectations.
        std::function<bool(const KavoServiceInstance&)> field;
        std::vector<std::pair<VornUUID, bool>> mutes;
        const char* toast;
    };
    const std::vector<Case> cases{
        {"keep awake",
         [](auto& l, const VornUUID& id) { l.toggleKeepAwake(id); },
         [](const KavoServiceInstance& s) { return s.keepAwake; },
         {},
         "B: Keep Awake enabled"},
        {"mute",
         [](auto& l, const VornUUID& id) { l.toggleMute(id); },
         [](const KavoServiceInstance& s) { return s.isMuted; },
         {{b.id, true}},
         ""},
        {"notifications",
         [](auto& l, const VornUUID& id) { l.toggleNotifications(id); },
         [](const KavoServiceInstance& s) { return !s.notificationsEnabled; },
         {},
         ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        pool->mutes.clear();
        makeWithABC();
        // One toggle is followed through the list, the store, the pool and the toast. A's stored
        // field is checked as well, to catch a switch that changes more than the service it was
        // given.
        k.toggle(commands(), b.id);
        EXPECT_TRUE(k.field(*parts->serviceList.find(b.id)));
        EXPECT_TRUE(k.field(stored(b.id)));
        EXPECT_FALSE(k.field(stored(a.id)));
        EXPECT_EQ(pool->mutes, k.mutes);
        EXPECT_EQ(toastText(), k.toast);

        k.toggle(commands(), VornUUID::random());
        // The unknown id must add no call to the pool: the record still holds just what the first
        // toggle left.
        EXPECT_EQ(pool->mutes, k.mutes);

        k.toggle(commands(), b.id);
        EXPECT_FALSE(k.field(stored(b.id))) << "a second toggle flips it back";
        // Rows without mute calls leave the record empty, and back() on an empty vector is
        // undefined behaviour.
        if (!k.mutes.empty()) {
            EXPECT_EQ(pool->mutes.back(), std::make_pair(b.id, false));
        }
    }
}

}  // namespace
}  // namespace vorn::test::rules
