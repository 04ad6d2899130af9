/*
 * Drives a whole workspace view model over fakes and a store on disk, through construction,
 * runtime start, reload, URL commands, notification clicks, activation changes and shutdown. What
 * is saved before make() or makeWithABC() is what construction finds; startRuntimeIfNeeded() is a
 * separate, later step that wakes services. Posted work waits in the fixture's scheduler until
 * runPending() or advance(), so several tests assert both before and after that call to fix the
 * turn in which a change lands. Results are read from the vm's published state and from what the
 * fakes recorded, such as pool->created, pool->hibernated, dock->applied and serverEvents.
 */
#include "WorkspaceFixture.hpp"

#include "core/Services/KavoRemovalRecord.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <filesystem>

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Adds no SetUp, because what lies in the store before construction is the very thing these tests
// vary; each builds its workspace itself.
class KavoWorkspaceStartupTest : public WorkspaceFixture {};

TEST_F(KavoWorkspaceStartupTest, AnEmptyStoreStartsEmptyWithDefaults) {
    make();
    EXPECT_TRUE(vm->serviceListing().serviceList.services.get().empty());
    EXPECT_FALSE(vm->serviceListing().selection.selectedServiceID.get());
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get().empty());
    EXPECT_EQ(vm->settingsEditing().state.settings.get(), KavoSettings{});
    EXPECT_EQ(vm->presentation().settingsInitialTab().get(), "general");
    EXPECT_EQ(vm->pageCommands().findMatchFound().get(), std::nullopt);
    EXPECT_NE(pool->reports.pages, KavoWebViewPoolReports{}.pages) << "the pages report to the workspace";
    EXPECT_EQ(vm->serviceSleep().residentServiceCount(), 0);
    EXPECT_EQ(vm->serviceSleep().sleepingServiceCount(), 0);
}

TEST_F(KavoWorkspaceStartupTest, ServicesAreOrderedStablyAndNothingIsWokenByConstruction) {
    auto last = service("C", 3), first = service("A", 1), b1 = service("B1", 2), b2 = service("B2", 2);
    // Saved out of order on purpose. Sorting indexes 3, 2, 1, 2 gives A, B1, B2, C, and the tie at
    // 2 keeps the file's order, B1 before B2.
    saveServices({last, b1, first, b2});
    // Set before make(), since launchAtLogin is expected to reflect the login item that
    // construction finds; no settings are saved here.
    loginItem->present = true;
    make();
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B1", "B2", "C"}));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), first.id);  // no remembered selection: the first
    EXPECT_TRUE(vm->settingsEditing().state.launchAtLogin.get());
    EXPECT_TRUE(pool->created.empty());
    // Each listed service has a runtime state from the start, equal to the default one, even
    // though no page was created for it.
    for (const auto* s : {&first, &b1, &b2, &last}) EXPECT_EQ(state(s->id), KavoServiceRuntimeState{});
    EXPECT_EQ(vm->serviceSleep().sleepingServiceCount(), 4);  // notLoaded counts as sleeping
    // The pool looks services up through its loan, and an id that is not listed gives an empty
    // result.
    EXPECT_EQ(pool->loans.services->find(last.id)->name, "C");
    EXPECT_FALSE(pool->loans.services->find(VornUUID::random()));
}

// The pool is lent the settings' language and the lock's rule, and reports to the workspace's parts, until the
// workspace goes: then it has its stand-ins back (which take no requests), and nothing it reports or reads reaches a
// part that is gone.
TEST_F(KavoWorkspaceStartupTest, TheWorkspaceLendsThePoolItsPartsAndTakesThemBackWhenItGoes) {
    make();
    const KavoWebViewPoolLoans unlent;
    const KavoWebViewPoolReports unset;
    // Compares addresses, not values: the pool must see the very object the settings publish, so
    // that it follows later changes of language.
    EXPECT_EQ(&*pool->loans.language, &vm->settingsEditing().state.language);
    EXPECT_TRUE(pool->loans.windowTakesRequests->get());
    vm->windowPanels().actions.lockPrivacy();
    EXPECT_FALSE(pool->loans.windowTakesRequests->get()) << "the lock reaches the pool's windows";
    EXPECT_NE(pool->reports.downloadEnds, unset.downloadEnds);
    EXPECT_NE(pool->reports.externalLinks, unset.externalLinks);

    // The pool outlives the workspace here, so a loan or report left in place would point into
    // destroyed parts. Each one checked below must be back to its default before the late report
    // is sent through it.
    vm.reset();
    EXPECT_EQ(pool->loans.services, unlent.services);
    EXPECT_EQ(pool->loans.language, unlent.language);
    EXPECT_EQ(pool->loans.windowTakesRequests, unlent.windowTakesRequests);
    EXPECT_FALSE(pool->loans.windowTakesRequests->get()) << "a pool given back shows no page window";
    EXPECT_EQ(pool->reports.pages, unset.pages);
    EXPECT_EQ(pool->reports.notifications, unset.notifications);
    EXPECT_EQ(pool->reports.downloadProgress, unset.downloadProgress);
    EXPECT_EQ(pool->reports.downloadEnds, unset.downloadEnds);
    EXPECT_EQ(pool->reports.externalLinks, unset.externalLinks);
    // A late report goes nowhere.
    pool->reports.pages->titleReported(VornUUID::random(), "(2) Inbox", "");
}

TEST_F(KavoWorkspaceStartupTest, TheRememberedSelectionIsRestoredOnlyWhenItStillExists) {
    KavoSettings remembered;
    // B is second in the list, so finding it selected cannot be mistaken for the fallback to the
    // first service.
    remembered.lastSelectedServiceID = b.id;
    makeWithABC(remembered);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);

    // A random id matches no listed service, so the next workspace has to fall back to the first
    // one, A.
    remembered.lastSelectedServiceID = VornUUID::random();
    saveSettings(remembered);
    make();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), a.id);
}

TEST_F(KavoWorkspaceStartupTest, LazyStartWakesTheSelectedServiceFirstThenTheKeepAwakeOnes) {
    // The chosen service has the highest index, 2, and the keep-awake one has 1. Waking in list
    // order would give pinned, chosen; the expected chosen, pinned shows that the selection goes
    // first.
    auto first = service("first", 0), pinned = service("pinned", 1, true), chosen = service("chosen", 2);
    saveServices({first, pinned, chosen});
    KavoSettings s;
    s.lastSelectedServiceID = chosen.id;
    s.aiAgentControlAPIEnabled = false;
    saveSettings(s);
    make();
    vm->startRuntimeIfNeeded();
    EXPECT_EQ(pool->created, (std::vector<VornUUID>{chosen.id, pinned.id}));
    EXPECT_EQ(state(chosen.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(state(first.id).lifecycle, KavoServiceLifecycle::notLoaded);
    EXPECT_EQ(serversMade, 0);  // the Control API is off: no server is even made
    // Badge drawing is posted rather than done inside the start, and waking two services still
    // results in a single plan.
    scheduler.runPending();
    EXPECT_EQ(dock->applied.size(), 1u);

    vm->startRuntimeIfNeeded();  // runs once
    scheduler.runPending();
    EXPECT_EQ(pool->created.size(), 2u);
    EXPECT_EQ(dock->applied.size(), 1u);
}

TEST_F(KavoWorkspaceStartupTest, EagerStartWakesEveryServiceAndStartsTheControlAPI) {
    KavoSettings s;
    // With lazy loading off, A, B and C are all woken, although none is marked keep-awake. A is
    // the selection by default, so selected-first and list order agree here.
    s.lazyLoadOnLaunch = false;
    s.aiAgentControlAPIPort = 48000;
    makeWithABC(s);
    vm->startRuntimeIfNeeded();
    scheduler.runPending();
    EXPECT_EQ(pool->created, (std::vector<VornUUID>{a.id, b.id, c.id}));
    EXPECT_EQ(serverEvents, std::vector<std::string>{"start 48000"});
    std::vector<std::pair<std::int64_t, bool>> summaries;
    // Reduces each applied plan to the two fields of interest. Comparing the whole list also
    // checks the count: exactly one plan, with 0 unread and do-not-disturb off.
    for (const auto& plan : dock->applied) summaries.emplace_back(plan.totalUnreadCount, plan.doNotDisturb);
    EXPECT_EQ(summaries, (std::vector<std::pair<std::int64_t, bool>>{{0, false}}));
}

TEST_F(KavoWorkspaceStartupTest, TheHibernationTimerChecksEveryMinute) {
    auto selected = service("selected", 0), idle = service("idle", 1);
    saveServices({selected, idle});
    KavoSettings s;
    s.lazyLoadOnLaunch = false;
    // Two minutes make a threshold of 120 s, and the timer fires every 60 s. At 60 s the service
    // has idled too briefly; at 120 s the idle time equals the threshold, which must already be
    // enough.
    s.autoHibernateMinutes = 2;
    s.aiAgentControlAPIEnabled = false;
    saveSettings(s);
    make();
    vm->startRuntimeIfNeeded();
    scheduler.advance(119s);
    EXPECT_TRUE(pool->hasWebView(idle.id));
    scheduler.advance(1s);  // the firing at 120 s sees exactly the threshold
    EXPECT_FALSE(pool->hasWebView(idle.id));
    EXPECT_EQ(state(idle.id).lifecycle, KavoServiceLifecycle::sleeping);
    // The selected service has existed just as long and is spared, because the selection does not
    // count as idle.
    EXPECT_TRUE(pool->hasWebView(selected.id));
}

// Starts each test with A, B and C awake and B selected. B is not the first service, so a reload
// that wrongly reset the selection would show. Work posted by the start is still pending when the
// test body begins, and a test that counts later effects has to drain it first.
class KavoWorkspaceReloadTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        KavoSettings s;
        s.lastSelectedServiceID = b.id;
        s.lazyLoadOnLaunch = false;
        s.aiAgentControlAPIEnabled = false;
        makeWithABC(s);
        vm->startRuntimeIfNeeded();
    }
};

TEST_F(KavoWorkspaceReloadTest, ADataChangedSignalReloadsOneTurnLaterAndDropsRemovedServices) {
    vm->splitViewControl().actions.openInSplitView(c.id);
    auto d = service("D", 1);  // same index as B: stays after it, as in the file
    // Leaving A out of the file is what removes it; C and B are kept and D is new.
    saveServices({c, b, d});
    dataChanged->fire();
    EXPECT_EQ(serviceNames().size(), 3u);  // nothing happens inside the delivery itself
    scheduler.runPending();
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"B", "D", "C"}));
    EXPECT_EQ(pool->hibernated, std::vector<VornUUID>{a.id});
    EXPECT_FALSE(hasState(a.id));
    // D arrives through a reload and stays unloaded, even though lazy loading is off: that setting
    // acts at the start, not on later arrivals.
    EXPECT_EQ(state(d.id), KavoServiceRuntimeState{});
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);  // kept as it was
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_EQ(vm->splitViewControl().state.secondaryServiceID.get(), c.id);
}

// Services the command-line program removed and recorded go as the window's removal takes them: their feed
// items, and their website data unless a listed service shares it.
TEST_F(KavoWorkspaceReloadTest, ServicesAnotherProgramRemovedTakeTheirFeedItemsAndWebsiteData) {
    activation->active = false;
    notify(a.id, "a1");
    notify(b.id, "b1");
    notify(c.id, "c1");
    auto sharing = service("Sharing", 2);
    // Website data belongs to a session, not to a service, so clearing C's session would also wipe
    // the data of this service, which stays listed.
    sharing.sessionID = c.sessionID;
    const KavoRemovalRecord record(store->baseDirectory());
    // Each entry pairs the removed service with the list as it stood just before that removal, the
    // removed one included. That is why the second list no longer has A but still has C.
    ASSERT_TRUE(record.add(a, {a, b, c, sharing}));
    ASSERT_TRUE(record.add(c, {b, c, sharing}));
    saveServices({b, sharing});
    dataChanged->fire();
    scheduler.runPending();
    // The set makes the check independent of the order of removal; the size check after it rules
    // out a service being hibernated twice.
    const std::set<VornUUID> hibernated(pool->hibernated.begin(), pool->hibernated.end());
    EXPECT_EQ(hibernated, (std::set<VornUUID>{a.id, c.id}));
    EXPECT_EQ(pool->hibernated.size(), 2u);
    // Only A's session is cleared. C's is still used by the listed Sharing service, so it must
    // survive C's removal.
    EXPECT_EQ(pool->clearedSessions, std::vector<VornUUID>{a.sessionID});
    const auto& feed = vm->notificationFeed().state.notificationFeed.get();
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].serviceID, b.id);
}

// Nothing tells which services are gone: the window stays as it is and deletes nothing, the damaged file is
// kept aside, and the window's list takes its place.
TEST_F(KavoWorkspaceReloadTest, AServicesFileThatCannotBeReadIsKeptAsideAndTheWindowsListTakesItsPlace) {
    activation->active = false;
    notify(a.id, "a1");
    // Cut-off JSON, written past the store, so the reload meets a file that it cannot parse. This
    // must not be taken for an empty list, which would remove A, B and C with their data.
    ASSERT_TRUE(writeFileAtomically(store->servicesFile(), "[{"));
    vm->reloadFromDiskSilently();
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(pool->hibernated.empty());
    EXPECT_TRUE(pool->clearedSessions.empty());
    EXPECT_EQ(vm->notificationFeed().state.notificationFeed.get().size(), 1u);
    vm->prepareForTermination();
    ASSERT_TRUE(store->flush());
    // A new store over the same directory reads what is on disk, so the first store's memory
    // cannot satisfy the check.
    EXPECT_EQ(KavoPersistenceStore(store->baseDirectory()).loadServices(), (std::vector{a, b, c}));
    std::vector<std::string> kept;
    // The text after the prefix varies, so the directory is searched. Exactly one file may match,
    // and it must hold the damaged bytes unchanged.
    for (const auto& entry : fs::directory_iterator(store->baseDirectory()))
        if (entry.path().filename().string().starts_with("services.json.unreadable-"))
            kept.push_back(*readWholeFile(entry.path()));
    EXPECT_EQ(kept, std::vector<std::string>{"[{"});
}

TEST_F(KavoWorkspaceReloadTest, RemovingTheSelectedServiceSelectsTheFirstWithoutWakingIt) {
    auto fresh = service("fresh", 0);
    // Drops A and the selected B. The first service left, fresh, becomes the selection, but a
    // reload is no request by the user to open it, so it stays unloaded.
    saveServices({fresh, c});
    vm->reloadFromDiskSilently();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), fresh.id);
    EXPECT_EQ(state(fresh.id).lifecycle, KavoServiceLifecycle::notLoaded);
    // The fallback lives in the selection only; the remembered id still names B, although B is
    // gone.
    EXPECT_EQ(vm->settingsEditing().state.settings.get().lastSelectedServiceID, b.id);  // not written

    // An empty list that can be read is a valid answer, unlike a damaged file: every service goes,
    // and with them the selection and all runtime states.
    saveServices({});
    vm->reloadFromDiskSilently();
    EXPECT_FALSE(vm->serviceListing().selection.selectedServiceID.get());
    EXPECT_TRUE(vm->serviceListing().runtime.runtimeStates.get().empty());
}

TEST_F(WorkspaceFixture, AServiceAddedByAnotherProgramToAnEmptyWorkspaceIsSelectedWithoutWakingIt) {
    make();
    // The start runs with nothing to select or wake and will not run again, so the selection
    // expected below has to come from the reload.
    vm->startRuntimeIfNeeded();
    ASSERT_FALSE(vm->serviceListing().selection.selectedServiceID.get());  // the welcome screen
    auto added = service("Added", 0);
    saveServices({added});
    dataChanged->fire();
    scheduler.runPending();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), added.id);  // the rail and the stage
    EXPECT_EQ(state(added.id).lifecycle, KavoServiceLifecycle::notLoaded);
    EXPECT_FALSE(pool->hasWebView(added.id));
    EXPECT_EQ(vm->settingsEditing().state.settings.get().lastSelectedServiceID, std::nullopt);  // not written
}

TEST_F(KavoWorkspaceReloadTest, ReloadedSettingsRedrawTheBadges) {
    // Drains the drawing left over from SetUp. Were it still pending, it could merge with the one
    // the reload causes, and the count would no longer show where the extra plan came from.
    scheduler.runPending();
    const auto drawn = dock->applied.size();
    KavoSettings s = vm->settingsEditing().state.settings.get();
    s.doNotDisturb = true;
    // Written to disk and not set through the vm, so the new value can only arrive by the reload.
    saveSettings(s);
    vm->reloadFromDiskSilently();
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    scheduler.runPending();
    ASSERT_EQ(dock->applied.size(), drawn + 1);
    EXPECT_TRUE(dock->applied.back().doNotDisturb);
}

// The other program read the files before our latest changes reached them: its files win, and
// our unwritten changes never overwrite them.
TEST_F(KavoWorkspaceReloadTest, AnotherProgramsChangeWinsOverUnwrittenOnes) {
    // Both calls leave changes not yet on disk: the selection goes to C, and moving C up by one
    // makes the order A, C, B.
    vm->serviceListing().choosing.selectService(c.id, false);
    vm->serviceReordering().move(c.id, -1);
    auto theirs = vm->settingsEditing().state.settings.get();
    theirs.lastSelectedServiceID = b.id;
    theirs.doNotDisturb = true;
    // A second store over the same directory plays the other program. Its flush puts the files in
    // place before the reload looks at them.
    KavoPersistenceStore other(store->baseDirectory(), clock, logger);
    other.saveSettings(theirs);
    other.saveServices({a, b, c, service("D", 3)});
    ASSERT_TRUE(other.flush());

    // The reload has to take over the files and also drop the saves still waiting in our own
    // store. The flush below would otherwise write A, C, B and the selection of C over the other
    // program's work.
    vm->reloadFromDiskSilently();
    EXPECT_EQ(serviceNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(other.loadSettings(), theirs);
    EXPECT_EQ(other.loadServices().size(), 4u);
}

class KavoWorkspaceURLCommandTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        mail = service("Mail", 0);
        // The template id differs from the name, and "Mail" does not contain "gmail", so a lookup
        // of that word can succeed by template only.
        mail.templateID = "gmail";
        team = service("Team Slack", 1);
        saveServices({mail, team});
        make();
        // Records the sheet's state at the moment the window is asked for, which gives both the
        // number of requests and their order relative to the catalog.
        reports.onOpenMainWindowRequested = [this] {
            windowAfter.push_back(vm->presentation().showCatalogSheet().get() ? "sheet shown" : "sheet hidden");
        };
    }
    KavoServiceInstance mail, team;
    std::vector<std::string> windowAfter;
};

TEST_F(KavoWorkspaceURLCommandTest, SelectFindsByIdNameOrTemplateThenOpensTheWindow) {
    // Part of a name is enough and case is ignored: "slack" finds "Team Slack". The command also
    // wakes the service, as the web view shows.
    vm->handleURLCommand(KavoURLCommand::selectService("slack"));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), team.id);
    EXPECT_TRUE(pool->hasWebView(team.id));
    vm->handleURLCommand(KavoURLCommand::selectService(UnicodeText::lowercased(mail.id.toString())));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), mail.id);
    // Moves the selection off Mail, so that the lookup by template has something to change.
    vm->serviceListing().choosing.selectService(team.id, false);
    vm->handleURLCommand(KavoURLCommand::selectService("GMAIL"));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), mail.id);
    vm->handleURLCommand(KavoURLCommand::selectService("nothing like it"));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), mail.id);
    // Four commands, four requests: the one that found nothing left the selection alone but still
    // opened the window.
    EXPECT_EQ(windowAfter.size(), 4u);
}

TEST_F(KavoWorkspaceURLCommandTest, OnlyTheCommandsThatShowSomethingBringTheWindowForward) {
    vm->handleURLCommand(KavoURLCommand::sleepInactive());
    vm->handleURLCommand(KavoURLCommand::toggleDoNotDisturb(true));
    EXPECT_TRUE(windowAfter.empty());
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);

    vm->handleURLCommand(KavoURLCommand::openAddCatalog(std::string("slack")));
    EXPECT_EQ(windowAfter, std::vector<std::string>{"sheet hidden"});  // the window comes first
    EXPECT_TRUE(vm->presentation().showCatalogSheet().get());
    vm->handleURLCommand(KavoURLCommand::lockPrivacy());
    EXPECT_EQ(windowAfter.size(), 1u);
    EXPECT_TRUE(vm->presentation().isPrivacyLocked().get());
    EXPECT_FALSE(vm->presentation().showCatalogSheet().get());  // nothing stays open above the lock
    // The lock has to be lifted first, since the commands that follow would change nothing behind
    // it. The owner check stays open until the test accepts it.
    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right"));
    ownerAuthenticator->checks.back().accept();

    // The feed's command shows the feed in a drawer on the assistant, then hides it.
    vm->windowPanels().rightPanel.showRightPanel(KavoRightPanelMode::aiChat);
    vm->handleURLCommand(KavoURLCommand::toggleFeedDrawer());
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::feed);
    vm->handleURLCommand(KavoURLCommand::toggleFeedDrawer());
    EXPECT_FALSE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    EXPECT_FALSE(store->loadSettings().showUnifiedFeedDrawer);
    vm->handleURLCommand(KavoURLCommand::openHub());
    // One request for the catalog, two for the feed toggles and one for the hub make four. Hiding
    // the drawer counts as well, while locking, sleeping and do-not-disturb add none.
    EXPECT_EQ(windowAfter.size(), 4u);
}

// A link opened under the privacy lock brings the window up on the lock, and nothing opens or changes behind
// it; a catalog asked for meanwhile does not open at the unlock either.
TEST_F(KavoWorkspaceURLCommandTest, UnderTheLockALinkBringsUpTheLockedWindowAndNothingBehindIt) {
    vm->serviceListing().choosing.selectService(mail.id, true);
    notify(team.id, "Standup", "in five");
    vm->handleURLCommand(KavoURLCommand::lockPrivacy());
    // Taken after the lock, so a difference found later can only come from the links.
    const auto before = vm->settingsEditing().state.settings.get();
    const KavoURLCommand links[] = {
        KavoURLCommand::selectService("slack"),
        KavoURLCommand::openAddCatalog(std::string("slack")),
        KavoURLCommand::toggleFeedDrawer(),
        KavoURLCommand::openHub(),
    };
    for (const auto& link : links) vm->handleURLCommand(link);
    // One request for each of the four links: the lock holds back what a link does, not the window
    // itself.
    EXPECT_EQ(windowAfter, std::vector<std::string>(4, "sheet hidden"));
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), mail.id);
    ASSERT_EQ(vm->notificationFeed().state.notificationFeed.get().size(), 1u);
    // Still unread, so none of the links counted as looking at the message.
    EXPECT_FALSE(vm->notificationFeed().state.notificationFeed.get().front().isRead);
    EXPECT_FALSE(vm->presentation().showCatalogSheet().get());
    EXPECT_EQ(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer, before.showUnifiedFeedDrawer);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, before.rightPanelMode);

    vm->privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right"));
    // Accepting the check is the point where a catalog request kept back by the lock would
    // surface, so the sheet and the selection are checked once more.
    ownerAuthenticator->checks.back().accept();
    EXPECT_FALSE(vm->presentation().showCatalogSheet().get());
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), mail.id);
}

TEST_F(WorkspaceFixture, ShutDownStopsEverythingInOrderAndSavesEachFile) {
    KavoSettings s;
    s.lazyLoadOnLaunch = false;
    makeWithABC(s);
    vm->startRuntimeIfNeeded();
    // Called for its effect alone, as the result is dropped; the shutdown is then expected to stop
    // the chat exactly once.
    vm->aiChatControl();
    vm->doNotDisturbControl().snoozeDoNotDisturb(30);
    notify(b.id, "hello");
    vm->prepareForTermination();

    // The journal is shared by several fakes, so it shows the order between them: downloads first,
    // then the dock, then one hibernation for each of the three services.
    EXPECT_EQ(journal, (std::vector<std::string>{"downloads", "dock reset", "hibernate", "hibernate", "hibernate"}));
    EXPECT_EQ(serverEvents, (std::vector<std::string>{"start 47892", "stop"}));
    EXPECT_EQ(aiChat->stops, 1);
    EXPECT_FALSE(vm->doNotDisturbControl().dndSnoozeUntil().get());
    // No subscription may remain, or a later signal would reach a workspace that has already
    // stopped.
    EXPECT_EQ(dataChanged->live, 0);
    EXPECT_EQ(activation->live, 0);
    EXPECT_TRUE(pool->resident.empty());
    // A snooze running at quit leaves do-not-disturb on, without an end; all of it is being
    // written, without a flush and long before the store's hour of coalescing.
    KavoPersistenceStore disk(store->baseDirectory(), clock, logger);
    // Polls through a second store, so only data that reached the files counts. The three
    // conditions cover the settings, the feed and the services, each saved in its own file.
    EXPECT_TRUE(test::iterateMainContextUntil([&] {
        return disk.loadSettings().doNotDisturb && disk.loadNotificationFeed().size() == 1 &&
               disk.loadServices().size() == 3;
    }));
    // Passes the end of the 30-minute snooze by a minute; a task still alive would turn
    // do-not-disturb off.
    scheduler.advance(31min);  // the snooze task was cancelled
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().doNotDisturb);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);  // the hibernation timer is gone too
}

TEST_F(WorkspaceFixture, ANotificationClickSelectsAndWakesItsServiceAndOpensTheWindow) {
    makeWithABC();
    int windows = 0;
    reports.onOpenMainWindowRequested = [&] { ++windows; };
    ASSERT_TRUE(notifier->handler);
    notifier->handler(b.id.toString());
    EXPECT_NE(vm->serviceListing().selection.selectedServiceID.get(), b.id);  // one main-loop turn later
    scheduler.runPending();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_TRUE(pool->hasWebView(b.id));
    // An unreadable id and an unknown one select nothing, yet each still opens the window. With
    // the first click that makes three requests.
    notifier->handler("not a uuid");
    notifier->handler(VornUUID::random().toString());
    scheduler.runPending();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_EQ(windows, 3);

    // Under the privacy lock the window comes up on the lock, and the selection stays as it was.
    vm->windowPanels().actions.lockPrivacy();
    notifier->handler(c.id.toString());
    scheduler.runPending();
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_FALSE(pool->hasWebView(c.id));
    EXPECT_EQ(windows, 4);
}

TEST_F(WorkspaceFixture, ActivationChangesReachThePrivacyBlurOneTurnLater) {
    make();
    // The published value must not change inside the signal's delivery, only once the posted work
    // has run.
    activation->change(false);
    EXPECT_FALSE(vm->presentation().isAppInactive().get());
    scheduler.runPending();
    EXPECT_TRUE(vm->presentation().isAppInactive().get());
    activation->change(true);
    scheduler.runPending();
    EXPECT_FALSE(vm->presentation().isAppInactive().get());
    // Only becoming active ends the dock's request for attention. One deactivation and one
    // activation therefore leave a count of 1.
    EXPECT_EQ(dock->attentionEnds, 1);
}

}  // namespace
}  // namespace vorn::test::workspace
