#include "WorkspaceFixture.hpp"

#include <chrono>

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;

class KavoWorkspaceSelectionTest : public WorkspaceFixture {
protected:
    void SetUp() override { makeWithABC(); }
};

TEST_F(KavoWorkspaceSelectionTest, SelectingAnUnknownServiceChangesNothing) {
    const auto statesBefore = vm->serviceListing().runtime.runtimeStates.get();
    vm->serviceListing().choosing.selectService(VornUUID::random(), true);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), a.id);
    EXPECT_EQ(vm->serviceListing().runtime.runtimeStates.get(), statesBefore);
    EXPECT_EQ(store->loadSettings().lastSelectedServiceID, std::nullopt);
}

TEST_F(KavoWorkspaceSelectionTest, SwitchingStampsTheResidentServiceLeftAndWakesTheNewOne) {
    vm->serviceListing().choosing.selectService(a.id, true);
    const auto wokeA = clock.now();
    clock.advance(5min);
    vm->serviceListing().choosing.selectService(b.id, true);
    EXPECT_EQ(state(a.id).lastActiveAt, clock.now());  // stamped at the switch
    EXPECT_EQ(state(b.id).lastActiveAt, clock.now());
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(store->loadSettings().lastSelectedServiceID, b.id);
    EXPECT_NE(wokeA, clock.now());

    vm->serviceSleep().sleepService(a.id);
    const auto sleptStamp = state(a.id).lastActiveAt;
    vm->serviceListing().choosing.selectService(a.id, false);
    clock.advance(1min);
    vm->serviceListing().choosing.selectService(c.id, false);  // A is asleep: its stamp stays
    EXPECT_EQ(state(a.id).lastActiveAt, sleptStamp);
}

TEST_F(KavoWorkspaceSelectionTest, ReselectingWakesAgainKeepsTheFailedPagesErrorAndReadsTheFeed) {
    vm->serviceListing().choosing.selectService(a.id, true);
    pool->reports.pages->errorReported(a.id, KavoLoadFailure::offline);
    activation->active = false;
    notify(a.id, "x");
    clock.advance(1s);
    vm->serviceListing().choosing.selectService(a.id, true);
    EXPECT_EQ(state(a.id).lifecycle, KavoServiceLifecycle::awake);  // resident already: no reload
    EXPECT_EQ(pool->created.size(), 1u);
    EXPECT_EQ(state(a.id).lastActiveAt, clock.now());
    EXPECT_EQ(state(a.id).loadFailure, KavoLoadFailure::offline) << "nothing loaded the page again";
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get().front().isRead);

    // Asleep, the page is gone: waking loads it anew, without the old error.
    vm->serviceSleep().sleepService(a.id);
    vm->serviceListing().choosing.selectService(a.id, true);
    EXPECT_EQ(state(a.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_FALSE(state(a.id).loadFailure);
}

TEST_F(KavoWorkspaceSelectionTest, SelectionForgetsNotificationCountsButNotTitleCounts) {
    activation->active = false;
    notify(b.id, "1");
    notify(b.id, "2");
    title(c.id, "(4) C");
    notify(c.id, "3");
    ASSERT_EQ(state(b.id).unreadCount, 2);
    scheduler.runPending();
    const auto plansBefore = dock->applied.size();
    vm->serviceListing().choosing.selectService(b.id, true);
    EXPECT_EQ(state(b.id).unreadCount, 0);
    scheduler.runPending();
    EXPECT_EQ(dock->applied.size(), plansBefore + 1);
    vm->serviceListing().choosing.selectService(c.id, true);
    EXPECT_EQ(state(c.id).unreadCount, 4);
}

TEST_F(KavoWorkspaceSelectionTest, NextAndPreviousWrapWithinTheVisibleGroup) {
    vm->serviceListing().choosing.selectService(c.id, false);
    vm->serviceListing().choosing.selectAdjacentService(+1);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), a.id);
    vm->serviceListing().choosing.selectAdjacentService(-1);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), c.id);

    auto grouped = service("G", 3);
    grouped.workspaceGroup = "Home";
    saveServices({a, b, c, grouped});
    make();
    vm->workspaceGroups().selectWorkspaceGroup("home");
    vm->serviceListing().choosing.selectAdjacentService(-1);  // the selection A is not visible: the first visible one
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), grouped.id);
    vm->workspaceGroups().selectWorkspaceGroup("nobody");
    vm->serviceListing().choosing.selectAdjacentService(+1);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), grouped.id);
}

TEST_F(KavoWorkspaceSelectionTest, SleepingOneServiceNeedsAWebView) {
    vm->serviceSleep().sleepService(b.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::notLoaded);
    EXPECT_FALSE(vm->presentation().toast().get());

    vm->serviceSleep().wakeService(b);
    pool->reports.pages->audioReported(b.id, true);
    title(b.id, "(2) B");
    vm->serviceSleep().sleepService(b.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::sleeping);
    EXPECT_FALSE(state(b.id).isPlayingAudio);
    EXPECT_EQ(state(b.id).unreadCount, 2);
    EXPECT_EQ(toastText(), "B put to sleep (0% CPU)");
    vm->serviceSleep().wakeService(b);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);
}

TEST_F(WorkspaceFixture, SleepingInactiveServicesSparesTheVisibleOnesAndPinnedOnRequest) {
    auto selected = service("selected", 0), second = service("second", 1), pinned = service("pinned", 2, true),
         audio = service("audio", 3), idle = service("idle", 4);
    saveServices({selected, second, pinned, audio, idle});
    make();
    for (const auto* s : {&selected, &second, &pinned, &audio, &idle}) vm->serviceSleep().wakeService(*s);
    vm->splitViewControl().actions.openInSplitView(second.id);
    pool->reports.pages->audioReported(audio.id, true);

    vm->serviceSleep().sleepInactiveServices(false);
    EXPECT_EQ(pool->hibernated, (std::vector<VornUUID>{audio.id, idle.id}));
    EXPECT_EQ(toastText(), "Hibernated 2 inactive services to save RAM");
    vm->serviceSleep().sleepInactiveServices(true);
    EXPECT_EQ(pool->hibernated.back(), pinned.id);
    vm->serviceSleep().sleepInactiveServices(false);
    EXPECT_EQ(toastText(), "All inactive services are already asleep");
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->serviceSleep().sleepInactiveServices(false);
    EXPECT_EQ(toastText(), "Pasif servislerin tamamı zaten uykuda");
}

TEST_F(WorkspaceFixture, AutomaticHibernationHonoursTheThresholdAudioAndCreationTime) {
    auto selected = service("selected", 0), quiet = service("quiet", 1), music = service("music", 2),
         fresh = service("fresh", 3);
    fresh.createdAt = clock.now() - 20min;
    saveServices({selected, quiet, music, fresh});
    KavoSettings s;
    s.autoHibernateMinutes = 15;
    s.aiAgentControlAPIEnabled = false;
    s.lazyLoadOnLaunch = true;
    saveSettings(s);
    make();
    vm->startRuntimeIfNeeded();
    vm->serviceSleep().wakeService(quiet);
    vm->serviceSleep().wakeService(music);
    pool->reports.pages->audioReported(music.id, true);
    // A page that loaded without being woken has no lastActiveAt: the idle clock is the creation
    // time, long past.
    pool->reports.pages->navigationReported(fresh.id, KavoNavigationState{});

    scheduler.advance(60s);
    EXPECT_EQ(pool->hibernated, std::vector<VornUUID>{fresh.id});
    auto entries = logger.recentEntries(10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "Auto-hibernated 1 idle service(s)");
    EXPECT_EQ(entries[0].category, "hibernation");

    scheduler.advance(13min);  // quiet has been idle 14 min
    EXPECT_TRUE(pool->hasWebView(quiet.id));
    scheduler.advance(60s);  // 15 min exactly
    EXPECT_FALSE(pool->hasWebView(quiet.id));
    EXPECT_TRUE(pool->hasWebView(music.id));
    EXPECT_TRUE(pool->hasWebView(selected.id));
    EXPECT_EQ(logger.recentEntries(10).size(), 2u);  // firings that slept nothing log nothing

    vm->settingsCommands().updateSettings([](KavoSettings& x) { x.autoHibernateMinutes = 0; });
    pool->reports.pages->audioReported(music.id, false);
    scheduler.advance(2h);
    EXPECT_TRUE(pool->hasWebView(music.id));
}

}  // namespace
}  // namespace vorn::test::workspace
