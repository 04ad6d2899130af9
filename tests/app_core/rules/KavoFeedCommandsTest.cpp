/*
 * Follows a notification from its arrival to the user's reaction. Receiving one adds or replaces a
 * feed item, adjusts the service's unread count and may post a desktop notification; jumping to an
 * item or drafting a reply then selects its service and brings up the window. The tests watch the
 * feed, the stored settings and the fixture's fake notifier, dock, assistant and lock together,
 * because one command is meant to change several of them or, under the lock, almost none.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test::rules {
namespace {

using namespace std::chrono_literals;

class KavoFeedCommandsTest : public RulePartsFixture {
protected:
    KavoFeedCommands& commands() { return parts->feedCommands; }
    const std::vector<KavoNotificationItem>& items() const { return parts->feed.notificationFeed.get(); }
    void receive(const VornUUID& serviceID, const std::string& title, std::optional<std::string> tag = std::nullopt) {
        // The body is the same for every message; the drafted prompt is later searched for it.
        commands().receive(title, "body", tag, false, serviceID);
    }
};

TEST_F(KavoFeedCommandsTest, ANotificationArrivesReadOnlyWhileTheUserLooksAtItsService) {
    struct Case {
        const char* name;
        bool active;
        bool locked;
        bool selected;
        bool read;
        bool posted;
    };
    // An item counts as seen only if the window is active, unlocked and showing that service. Each
    // later row breaks just one of the three, and each must leave the item unread and post a
    // desktop notification.
    const std::vector<Case> cases{
        {"looked at", true, false, true, true, false},
        {"behind the lock", true, true, true, false, true},
        {"in the background", false, false, true, false, true},
        {"another service", true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWithABC();
        notifier->posted.clear();
        activation->active = c.active;
        // Selecting the second service is how the case "not selected" is made, since the message
        // is always for the first.
        parts->selectionCommands.selectService(c.selected ? a.id : b.id, false);
        if (c.locked) parts->privacyLock.lock();
        // Taken after the selection and the lock, so that draws already applied by then are not
        // counted.
        const auto plansBefore = dock->applied.size();
        receive(a.id, "hello");
        ASSERT_EQ(items().size(), 1u);
        EXPECT_EQ(items().front().isRead, c.read);
        EXPECT_EQ(state(a.id).unreadCount, c.read ? 0 : 1);
        scheduler.runPending();
        EXPECT_EQ(dock->applied.size(), plansBefore + (c.read ? 0 : 1)) << "only a count draws the badges";
        EXPECT_EQ(notifier->posted.size(), c.posted ? 1u : 0u);
        // The store outlives the rebuilt parts, so its feed is emptied to let the next case start
        // without items. The feed in memory keeps its one item, which the check after the loop
        // still counts.
        store->saveNotificationFeed({});
    }

    receive(VornUUID::random(), "from nowhere");
    EXPECT_EQ(items().size(), 1u) << "an unknown service's notification is dropped";
}

// The desktop notification's title parts the service from the sender as the interface language parts a line: beside
// Persian digits a middle dot reads as a zero, so Persian takes its comma, and the names are set apart.
TEST_F(KavoFeedCommandsTest, TheDesktopNotificationsTitleIsPartedInTheInterfaceLanguage) {
    makeWithABC();
    activation->active = false;
    const std::pair<VornLanguage, const char*> cases[] = {
        {VornLanguage::en, "A \u00B7 Alice"},
        {VornLanguage::fa, "\u200F\u2068A\u2069\u060C \u2068Alice\u2069"},
    };
    for (const auto& [language, title] : cases) {
        parts->settingsCommands.setLanguage(language);
        receive(a.id, "Alice");
        // Stops here if nothing was posted, because the last element is read next.
        ASSERT_FALSE(notifier->posted.empty());
        EXPECT_EQ(notifier->posted.back().title, title) << language.rawValue();
    }
}

TEST_F(KavoFeedCommandsTest, ARepeatedTagReplacesItsItemWithinTheWindowAndEveryMessageCounts) {
    makeWithABC();
    activation->active = false;
    receive(a.id, "one", "thread");
    const auto first = items().front().id;
    // One second is inside the window, so the second message takes over the first one's item: same
    // id, new title. The desktop notification uses that id as its key, so it replaces the earlier
    // one too.
    clock.advance(1s);
    receive(a.id, "two", "thread");
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items().front().id, first);
    EXPECT_EQ(items().front().title, "two");
    EXPECT_EQ(notifier->posted.back().replacementKey, first.toString());

    receive(b.id, "three", "thread");  // another service's tag is its own
    clock.advance(1h);
    receive(a.id, "four", "thread");  // past the window: an item of its own
    // The merged item, the other service's item and the late one.
    EXPECT_EQ(items().size(), 3u);
    // Unread counts messages, not items: "one", "two" and "four" make 3, although this service has
    // only two items in the feed.
    EXPECT_EQ(state(a.id).unreadCount, 3);
}

TEST_F(KavoFeedCommandsTest, JumpingSelectsAndWakesTheServiceAndDraftingOpensTheAssistant) {
    makeWithABC();
    activation->active = false;
    receive(b.id, "Alice");
    const auto item = items().front();
    commands().jumpToNotification(item);
    EXPECT_TRUE(items().front().isRead);
    EXPECT_EQ(selected(), b.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::loading);
    EXPECT_EQ(storedSettings().lastSelectedServiceID, b.id);
    EXPECT_EQ(windowRequests, 1);

    // Starts with the drawer hidden and on another panel, so that drafting has to change both
    // settings to show the assistant.
    KavoSettings drawerHidden = settings();
    drawerHidden.showUnifiedFeedDrawer = false;
    drawerHidden.rightPanelMode = KavoRightPanelMode::feed;
    makeWithABC(drawerHidden);
    receive(c.id, "Bob");
    commands().draftReplyWithAI(items().front());
    EXPECT_EQ(selected(), c.id);
    EXPECT_TRUE(storedSettings().showUnifiedFeedDrawer);
    EXPECT_EQ(storedSettings().rightPanelMode, KavoRightPanelMode::aiChat);
    ASSERT_NE(aiChat, nullptr) << "the reply is drafted by the assistant";
    ASSERT_EQ(aiChat->prompts.size(), 1u);
    EXPECT_NE(aiChat->prompts[0].find("Bob sent: \"body\""), std::string::npos) << aiChat->prompts[0];
    // The feed item was received under the old name, so the prompt must look the name up in the
    // service list and not take it from the item.
    auto renamed = c;
    renamed.name = "Chat Room";
    parts->serviceListCommands.updateService(renamed);
    commands().draftReplyWithAI(items().front());
    ASSERT_EQ(aiChat->prompts.size(), 2u);
    EXPECT_TRUE(aiChat->prompts[1].starts_with("In Chat Room, Bob sent")) << "the service's name now";

    aiChat->running = true;  // a turn on its way is not interrupted
    commands().draftReplyWithAI(items().front());
    EXPECT_EQ(aiChat->prompts.size(), 2u);
    // One jump and three drafts, as the count carries over when the parts are rebuilt. The draft
    // refused by the running turn still brings the window up.
    EXPECT_EQ(windowRequests, 4);
}

// Under the privacy lock a jump to an item, from the tray's alerts or a drafted reply, brings the window up on the
// lock and nothing more: the item stays unread, in the feed and on disk, the selection and the assistant stay as
// they were. Once unlocked the same jump reads and selects.
TEST_F(KavoFeedCommandsTest, UnderTheLockAJumpOnlyBringsTheWindowUp) {
    makeWithABC();
    parts->selectionCommands.selectService(a.id, false);
    activation->active = false;
    receive(b.id, "Alice");
    // A copy taken before locking, so the same item can be used again after the unlock.
    const auto item = items().front();
    parts->privacyLock.lock();

    commands().jumpToNotification(item);
    commands().draftReplyWithAI(item);
    // Both commands ask for the window, and the checks below show that this is all they do.
    EXPECT_EQ(windowRequests, 2);
    EXPECT_FALSE(items().front().isRead);
    EXPECT_EQ(state(b.id).unreadCount, 1);
    EXPECT_EQ(selected(), a.id);
    EXPECT_EQ(storedSettings().lastSelectedServiceID, a.id);
    EXPECT_EQ(state(b.id).lifecycle, KavoServiceLifecycle::notLoaded);
    EXPECT_EQ(aiChat, nullptr) << "no reply is drafted behind the lock";
    EXPECT_FALSE(settings().showUnifiedFeedDrawer && settings().rightPanelMode == KavoRightPanelMode::aiChat);
    // Writes out what is pending first, so that the feed read back shows what is really on disk.
    ASSERT_TRUE(store->flush());
    const auto onDisk = store->loadNotificationFeed();
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_FALSE(onDisk.front().isRead);

    parts->privacyLock.unlockPrivacyWithBiometrics(KavoOwnerPassword("right"));
    // Asking to unlock only records a check with the fake authenticator; the lock opens once the
    // test accepts it.
    ownerAuthenticator->checks.back().accept();
    commands().jumpToNotification(item);
    EXPECT_TRUE(items().front().isRead);
    EXPECT_EQ(selected(), b.id);
}

}  // namespace
}  // namespace vorn::test::rules
