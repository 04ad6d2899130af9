/*
 * Drives a workspace that holds two services, Chat and Mail, by sending it page notifications and
 * page titles, then checks what each one leaves behind. A notification passes through the feed in
 * memory, the saved feed, the service's unread count, the desktop notifier and the dock, and the
 * tests compare these with each other. Time comes from a fake clock and scheduler, so the time
 * windows are tested to the exact second or millisecond. Chat starts out selected, so most tests
 * first make the app inactive; otherwise its notifications would arrive already read. Later tests
 * cover jumping to an item, drafting a reply, workspace groups, feed filtering and the dock badge
 * preview.
 */
#include "WorkspaceFixture.hpp"

#include <chrono>
#include <fstream>

namespace vorn::test::workspace {
namespace {

using namespace std::chrono_literals;

// Each test starts with Chat selected and Mail in the background. Tests that need other services
// save their own list and call make() again.
class KavoWorkspaceFeedTest : public WorkspaceFixture {
protected:
    // Services and settings are saved before make(), because the workspace has to find them in the
    // store when it is built. Only Chat gets an accent and a symbol, so a test can tell that an
    // item took its look from the service.
    void SetUp() override {
        chat = service("Chat", 0);
        chat.accentHex = 0x112233;
        chat.symbolName = "bubble";
        mail = service("Mail", 1);
        saveServices({chat, mail});
        KavoSettings s;
        s.lastSelectedServiceID = chat.id;
        saveSettings(s);
        make();
    }
    // Titles in feed order, which is newest first, so an expected list reads from the latest item
    // back to the oldest.
    std::vector<std::string> feedTitles() const {
        std::vector<std::string> titles;
        for (const auto& item : vm->notificationFeed().state.notificationFeed.get()) titles.push_back(item.title);
        return titles;
    }
    // The services as they were saved. Tests use them mainly for their ids; a later rename in the
    // workspace does not reach these copies.
    KavoServiceInstance chat, mail;
};

TEST_F(KavoWorkspaceFeedTest, ANotificationBecomesASavedUnreadFeedItemWithTheServiceLook) {
    // Chat is selected, so with the app active this item would arrive read and nothing would be
    // posted.
    activation->active = false;
    notify(chat.id, "", "hi there", std::string("t1"));
    ASSERT_EQ(vm->notificationFeed().state.notificationFeed.get().size(), 1u);
    const auto& item = vm->notificationFeed().state.notificationFeed.get().front();
    EXPECT_EQ(item.title, "Chat");  // no title: the service's name
    EXPECT_EQ(item.body, "hi there");
    EXPECT_EQ(item.tag, "t1");
    EXPECT_EQ(item.serviceAccentHex, 0x112233u);
    EXPECT_EQ(item.serviceSymbolName, "bubble");
    EXPECT_EQ(item.timestamp, clock.now());
    EXPECT_FALSE(item.isRead);
    EXPECT_EQ(state(chat.id).lastNotificationAt, clock.now());
    // The feed on disk must equal the one in memory, so a field lost in saving or loading fails
    // here.
    EXPECT_EQ(store->loadNotificationFeed(), vm->notificationFeed().state.notificationFeed.get());
    ASSERT_EQ(notifier->posted.size(), 1u);
    // A desktop title is the service's name, a dot and the item's title. The title was empty and
    // fell back to the service's name, hence Chat twice.
    EXPECT_EQ(notifier->posted[0].title, "Chat · Chat");

    // An id that belongs to no service is dropped entirely: no feed item and no desktop
    // notification.
    notify(VornUUID::random(), "from a removed service");
    EXPECT_EQ(vm->notificationFeed().state.notificationFeed.get().size(), 1u);
    EXPECT_EQ(notifier->posted.size(), 1u);
}

// Timeline for the tag m1: Mail sends at 0 s, 1 s and 2 s, and Chat once at 1 s. A repeat needs
// the same service as well as the same tag, so this gives two items, not one or four.
TEST_F(KavoWorkspaceFeedTest, SameTagRepeatsWithinThreeSecondsUpdateTheItemAndReplaceItsNotification) {
    activation->active = false;
    notify(mail.id, "Ann", "first", std::string("m1"));
    clock.advance(1s);
    notify(chat.id, "c", "", std::string("m1"));  // another service: its own item
    notify(mail.id, "Ann", "second", std::string("m1"));
    clock.advance(1s);
    notify(mail.id, "Ann (2)", "third", std::string("m1"));
    // The item for c was added after Ann's, yet Ann's stands first: an update also moves its item
    // to the front.
    ASSERT_EQ(feedTitles(), (std::vector<std::string>{"Ann (2)", "c"}));
    // A copy, not a reference, because its id is still compared after later notifications have
    // changed the feed.
    const auto item = vm->notificationFeed().state.notificationFeed.get().front();
    EXPECT_EQ(item.body, "third");
    EXPECT_EQ(item.timestamp, clock.now());
    EXPECT_EQ(store->loadNotificationFeed(), vm->notificationFeed().state.notificationFeed.get());
    EXPECT_EQ(state(mail.id).unreadCount, 3);  // every message counts once
    // Merging happens only in the feed. All four messages are still posted, and the shared
    // replacement key ties the repeats together.
    ASSERT_EQ(notifier->posted.size(), 4u);
    EXPECT_EQ(notifier->posted[3].title, "Mail · Ann (2)");
    EXPECT_EQ(notifier->posted[3].body, "third");
    // The later ones replace the first desktop notification; the other service's stands alone.
    EXPECT_EQ(notifier->posted[0].replacementKey, item.id.toString());
    EXPECT_EQ(notifier->posted[2].replacementKey, item.id.toString());
    EXPECT_EQ(notifier->posted[3].replacementKey, item.id.toString());
    EXPECT_NE(notifier->posted[1].replacementKey, item.id.toString());

    notify(mail.id, "d");  // no tag: never a repeat
    // The last update was at 2 s, so this moves to 5 s, exactly three seconds later. The limit
    // itself is already outside the window.
    clock.advance(3s);
    notify(mail.id, "e", "", std::string("m1"));  // the window has passed: a new item
    EXPECT_EQ(feedTitles(), (std::vector<std::string>{"e", "d", "Ann (2)", "c"}));
    EXPECT_NE(notifier->posted.back().replacementKey, item.id.toString());

    // The user sets the clock back an hour: the next notification with that tag makes a new item.
    clock.setWall(clock.now() - 1h);
    // The item for e now lies an hour in the future, so its age is negative. A check for "less
    // than three seconds old" alone would take f for a repeat and overwrite e.
    notify(mail.id, "f", "", std::string("m1"));
    clock.advance(1s);
    notify(mail.id, "g", "", std::string("m1"));  // a repeat of f
    // g replaced f, which is why f is missing while e kept its own item.
    EXPECT_EQ(feedTitles(), (std::vector<std::string>{"g", "e", "d", "Ann (2)", "c"}));
}

TEST_F(KavoWorkspaceFeedTest, WhatTheUserIsLookingAtArrivesReadAndSilently) {
    // One situation and its outcome: read tells whether the item arrives read, posted whether a
    // desktop notification appears. They are separate because a message in the second pane of an
    // active app stays unread and is still not posted.
    struct Case {
        const char* name;
        bool active;
        bool locked;
        bool toSecondPane;
        bool read;
        bool posted;
    };
    // Only the selected service in an active, unlocked app counts as read. The privacy lock
    // cancels both effects: with it on, even the selected service's message is unread and posted.
    const Case cases[] = {
        {"selected, active", true, false, false, true, false},
        {"selected, active, locked", true, true, false, false, true},
        {"selected, inactive", false, false, false, false, true},
        {"second pane, active", true, false, true, false, false},
        {"second pane, active, locked", true, true, true, false, true},
    };
    for (const auto& c : cases) {
        // A new workspace for each case, so no lock, split view or unread count carries over. Chat
        // is expected at 1 in both the second and the third case, which holds only if counting
        // starts again.
        make();
        activation->active = c.active;
        if (c.locked) vm->windowPanels().actions.lockPrivacy();
        const auto& target = c.toSecondPane ? mail : chat;
        if (c.toSecondPane) vm->splitViewControl().actions.openInSplitView(mail.id);
        notify(target.id, "hello");
        EXPECT_EQ(vm->notificationFeed().state.notificationFeed.get().front().isRead, c.read) << c.name;
        EXPECT_EQ(state(target.id).unreadCount, c.read ? 0 : 1) << c.name;
        EXPECT_EQ(notifier->posted.size(), c.posted ? 1u : 0u) << c.name;
        // Emptied by hand so that the next case counts its posts from zero and starts with an
        // empty stored feed.
        notifier->posted.clear();
        store->saveNotificationFeed({});
    }
}

TEST_F(KavoWorkspaceFeedTest, TitleCountsStandAndMadeUpCountsStopAtNinetyNine) {
    // The page's own count in its title wins: the notification that follows leaves it at 5 instead
    // of raising it to 6.
    title(mail.id, "(5) Inbox");
    notify(mail.id, "x");
    EXPECT_EQ(state(mail.id).unreadCount, 5);
    title(mail.id, "Inbox");
    // The title no longer carries a number, so notifications are counted one by one again. 120 of
    // them go past the cap, and the count stays at 99.
    for (int i = 0; i < 120; ++i) notify(mail.id, "n" + std::to_string(i));
    EXPECT_EQ(state(mail.id).unreadCount, 99);
}

TEST_F(KavoWorkspaceFeedTest, TheFeedIsTrimmedToItsLimitAndFailedSavesAreLogged) {
    // The titles run from 0 to 20, which is 21 items for 20 places. The oldest, 0, falls off the
    // end and 1 becomes the last.
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.maxFeedItems = 20; });
    for (int i = 0; i < 21; ++i) notify(mail.id, std::to_string(i));
    EXPECT_EQ(vm->notificationFeed().state.notificationFeed.get().size(), 20u);
    EXPECT_EQ(vm->notificationFeed().state.notificationFeed.get().back().title, "1");

    // The store's folder turns into a file: saving fails, memory keeps the change.
    std::filesystem::remove_all(store->baseDirectory());
    { std::ofstream blocker(store->baseDirectory()); }
    notify(mail.id, "kept in memory");
    EXPECT_EQ(vm->notificationFeed().state.notificationFeed.get().front().title, "kept in memory");
    // The notification itself reports no error; the failed write shows up in the result of flush()
    // and in the log.
    EXPECT_FALSE(store->flush());
    const auto entries = logger.recentEntries(5);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().category, "storage");
    // With position 0, rfind can match only at the very start, so this checks the prefix and
    // leaves the text after it open.
    EXPECT_EQ(entries.front().message.rfind("Failed to save notification feed: ", 0), 0u);
}

TEST_F(KavoWorkspaceFeedTest, DoNotDisturbMutesAndHiddenPreviewsKeepTheText) {
    activation->active = false;
    // Do Not Disturb holds back the desktop notification and the dock request, but the message
    // still counts as unread.
    vm->doNotDisturbControl().toggleDoNotDisturb(true);
    notify(mail.id, "Alice", "secret");
    EXPECT_TRUE(notifier->posted.empty());
    EXPECT_EQ(state(mail.id).unreadCount, 1);
    EXPECT_EQ(dock->attentionRequests, 0);

    vm->doNotDisturbControl().toggleDoNotDisturb(false);
    vm->settingsCommands().updateSettings([](KavoSettings& s) {
        s.hideNotificationPreviews = true;
        s.bounceDockOnMessage = true;
    });
    // The same message as before, now without a tag and with true as its last argument, which must
    // reach the notifier as playsSound being false.
    notify(mail.id, "Alice", "secret", std::nullopt, true);
    ASSERT_EQ(notifier->posted.size(), 1u);
    // With previews hidden, both the sender and the text are withheld: the title is the service's
    // name alone and the body a fixed sentence.
    EXPECT_EQ(notifier->posted[0].title, "Mail");
    EXPECT_EQ(notifier->posted[0].body, "New message received");
    EXPECT_FALSE(notifier->posted[0].playsSound);
    EXPECT_EQ(notifier->posted[0].serviceID, mail.id.toString());
    EXPECT_EQ(dock->attentionRequests, 1);
}

// Built on the plain fixture, because the notifier has to be gone before the workspace is made,
// and SetUp above would already have made one.
TEST_F(WorkspaceFixture, WithoutANotifierTheFeedStillFills) {
    auto only = service("Only", 0);
    saveServices({only});
    notifier.reset();
    make();
    activation->active = false;
    notify(only.id, "hello");
    EXPECT_EQ(vm->notificationFeed().state.notificationFeed.get().size(), 1u);
}

TEST_F(KavoWorkspaceFeedTest, SelectingMarksItsItemsReadAndSavesOnlyWhenSomethingChanged) {
    activation->active = false;
    notify(mail.id, "m");
    ASSERT_TRUE(store->flush());
    // Deleting the file is how a save is detected: it comes back only if the feed is written
    // again. The flush before it matters, since a save still pending would recreate the file and
    // look like a new one.
    std::filesystem::remove(store->feedFile());
    vm->serviceListing().choosing.selectService(chat.id, false);  // no items of its own yet
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(std::filesystem::exists(store->feedFile()));
    notify(chat.id, "c");
    ASSERT_TRUE(store->flush());
    std::filesystem::remove(store->feedFile());
    // Mail's item is unread, so this selection does change the feed and must write it. Chat's item
    // stays unread, which leaves a count of 1.
    vm->serviceListing().choosing.selectService(mail.id, false);
    EXPECT_EQ(vm->notificationFeed().state.unreadCount(), 1);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(std::filesystem::exists(store->feedFile()));
    vm->notificationFeed().editing.markAllRead();
    EXPECT_EQ(vm->notificationFeed().state.unreadCount(), 0);
    EXPECT_EQ(state(chat.id).unreadCount, 1);  // counts and badges are not touched
}

TEST_F(KavoWorkspaceFeedTest, JumpingMarksTheItemAndSelectsItsServiceEvenWhenTheItemIsGone) {
    activation->active = false;
    notify(mail.id, "m");
    int windows = 0;
    reports.onOpenMainWindowRequested = [&] { ++windows; };
    // One jump does four things: it marks the item read, selects its service, loads that service's
    // page and asks for the main window.
    vm->notificationFeed().actions.jumpToNotification(vm->notificationFeed().state.notificationFeed.get().front());
    EXPECT_TRUE(vm->notificationFeed().state.notificationFeed.get().front().isRead);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), mail.id);
    EXPECT_TRUE(pool->hasWebView(mail.id));

    // This id was never in the feed. The item's service id alone is enough to select the service
    // and ask for the window, so a stale item still leads somewhere.
    KavoNotificationItem gone;
    gone.id = VornUUID::random();
    gone.serviceID = chat.id;
    vm->notificationFeed().actions.jumpToNotification(gone);
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), chat.id);
    EXPECT_EQ(windows, 2);
}

TEST_F(KavoWorkspaceFeedTest, DraftingAReplyOpensTheAssistantAndQuotesTheMessage) {
    activation->active = false;
    notify(mail.id, "Alice", "Lunch at 1?");
    // Copied because the same item is used for three drafts.
    const auto item = vm->notificationFeed().state.notificationFeed.get().front();
    vm->notificationFeed().actions.draftReplyWithAI(item);
    EXPECT_TRUE(vm->settingsEditing().state.settings.get().showUnifiedFeedDrawer);
    EXPECT_EQ(vm->settingsEditing().state.settings.get().rightPanelMode, KavoRightPanelMode::aiChat);
    // Read from the store, to show that the opened panel is saved and not just shown.
    EXPECT_EQ(store->loadSettings().rightPanelMode, KavoRightPanelMode::aiChat);
    ASSERT_EQ(aiChat->prompts.size(), 1u);
    EXPECT_EQ(aiChat->prompts[0],
              "In Mail, Alice sent: \"Lunch at 1?\". Inspect the active conversation if needed and draft a concise, "
              "polite reply into the composer without sending it.");

    // Hiding previews also covers the prompt: the message text is replaced by a placeholder while
    // the sender's name stays. The language setting selects the whole sentence, placeholder aside.
    vm->settingsCommands().updateSettings([](KavoSettings& s) { s.hideNotificationPreviews = true; });
    vm->settingsCommands().setLanguage(VornLanguage::tr);
    vm->notificationFeed().actions.draftReplyWithAI(item);
    EXPECT_EQ(aiChat->prompts[1],
              "Mail üzerinde Alice şu mesajı gönderdi: \"(preview hidden)\". Gerekirse aktif sohbeti okuyup kibar ve "
              "kısa bir yanıt taslağı hazırla ve göndermeden mesaj kutusuna yaz.");

    // While the assistant is busy a further draft adds no prompt, so the count stays at 2. All
    // drafts went to the one chat that was made.
    aiChat->running = true;
    vm->notificationFeed().actions.draftReplyWithAI(item);
    EXPECT_EQ(aiChat->prompts.size(), 2u);
    EXPECT_EQ(aiChatsMade, 1);
}

TEST_F(KavoWorkspaceFeedTest, WorkspaceGroupsAreFirstSpellingsAndFilterIgnoringCase) {
    // The list of groups trims and ignores case: "work " folds into the earlier "Work", and a
    // group of blanks is no group. That leaves two names from four services, in service order.
    auto work = service("A", 0), lower = service("B", 1), blank = service("C", 2), home = service("D", 3);
    work.workspaceGroup = "Work";
    lower.workspaceGroup = "work ";
    blank.workspaceGroup = "  ";
    home.workspaceGroup = "Home";
    saveServices({work, lower, blank, home});
    make();
    EXPECT_EQ(vm->workspaceGroups().availableWorkspaceGroups(), (std::vector<std::string>{"Work", "Home"}));
    vm->workspaceGroups().selectWorkspaceGroup("WORK");
    ASSERT_EQ(vm->workspaceGroups().visibleSidebarServices().size(), 1u);  // "work " as stored does not equal "WORK"
    EXPECT_EQ(vm->workspaceGroups().visibleSidebarServices()[0].name, "A");
    // An empty group name lifts the filter, so services without a group show up again too.
    vm->workspaceGroups().selectWorkspaceGroup("");
    EXPECT_EQ(vm->workspaceGroups().visibleSidebarServices().size(), 4u);
}

TEST_F(KavoWorkspaceFeedTest, TheFilteredFeedFollowsTheDrawersControlsAndTheServicesNamesAsTheyAreNow) {
    activation->active = false;
    notify(mail.id, "Build", "alice pushed");
    notify(chat.id, "Lunch", "with bob");
    // The current services are passed in on every call, so each result uses the names of that
    // moment.
    const auto shown = [this] {
        return vm->notificationFeed().state.filteredItems(vm->serviceListing().serviceList.services.get());
    };
    // Matches "alice pushed", so the search covers the body and ignores case.
    vm->notificationFeed().editing.setSearchQuery("ALICE");
    ASSERT_EQ(shown().size(), 1u);
    // A query of blanks counts as none. Only the service filter below is left to narrow the list.
    vm->notificationFeed().editing.setSearchQuery(" ");
    vm->notificationFeed().editing.filterByService(chat.id);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Lunch");

    // A renamed service's items are found and shown by its new name, no longer by the old one.
    vm->notificationFeed().editing.filterByService(std::nullopt);
    // A copy to edit; the workspace learns of the new name only through updateService().
    auto renamed = *vm->serviceListing().serviceList.find(chat.id);
    const std::string oldName = renamed.name;
    renamed.name = "Kitchen Table";
    vm->serviceListCommands().updateService(renamed);
    vm->notificationFeed().editing.setSearchQuery("kitchen");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].serviceName, "Kitchen Table");
    vm->notificationFeed().editing.setSearchQuery(oldName);
    EXPECT_TRUE(shown().empty());
}

TEST_F(KavoWorkspaceFeedTest, TheDockPreviewShowsSamplesForFourSecondsUnlessRealCountsChange) {
    // The starting counts reach the dock through the scheduler. Running it first keeps them from
    // being mistaken for the preview.
    scheduler.runPending();
    ASSERT_EQ(dock->applied.size(), 1u);  // the counts the workspace starts with
    vm->dockBadgePreview().previewColoredDockBadgesTemporarily();
    ASSERT_EQ(dock->applied.size(), 2u);
    const auto& preview = dock->applied.back();
    ASSERT_EQ(preview.badges.size(), 2u);  // two services: one badge each
    EXPECT_EQ(preview.badges[0].serviceName, "Chat");
    EXPECT_EQ(preview.badges[1].label, "2");
    // The sample counts are 1 for the first service and 2 for the second, so the total is 3.
    EXPECT_EQ(preview.totalUnreadCount, 3);
    EXPECT_EQ(toastText(), "Showing live dock badge preview for 4 seconds…");
    // One millisecond short of four seconds the preview still stands; the next one brings back the
    // real counts, which are 0.
    scheduler.advance(3999ms);
    EXPECT_EQ(dock->applied.size(), 2u);
    scheduler.advance(1ms);
    EXPECT_EQ(dock->applied.size(), 3u);
    EXPECT_EQ(dock->applied.back().totalUnreadCount, 0);

    // A single service is too few for the preview, which then shows three made-up badges in place
    // of the user's own.
    auto only = service("Only", 0);
    saveServices({only});
    make();
    vm->dockBadgePreview().previewColoredDockBadgesTemporarily();
    ASSERT_EQ(dock->applied.back().badges.size(), 3u);
    EXPECT_EQ(dock->applied.back().badges[0].serviceName, "WhatsApp");
    EXPECT_EQ(dock->applied.back().badges[2].accentHex, 0x8B5CF6u);
    vm->dockBadgePreview().previewColoredDockBadgesTemporarily();  // a later preview replaces the first
    // The first preview's timer must be dropped with it. If it still ran, the real counts would be
    // applied twice and the size would be 5.
    scheduler.advance(4s);
    EXPECT_EQ(dock->applied.size(), 4u);  // the first counts, two previews and the counts again
}

}  // namespace
}  // namespace vorn::test::workspace
