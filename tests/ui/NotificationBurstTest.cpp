// Notifications that arrive faster than the window draws: each one still becomes a card, and every
// count (the drawer's, the header's and the tray's) ends at the true total.
#include <gtest/gtest.h>

#include "app/App/KavoMenuBarController.hpp"
#include "app/Views/KavoCountText.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/tray/StatusNotifierHost.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/MainViewWindow.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn::test::workspace {
namespace {

// The main view with the feed drawer open, and the tray item seen by a host on the test's bus.
class NotificationBurstTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.ok());
        ASSERT_TRUE(host.startWatcher());
        host.registerHost();
        makeWithABC();  // the feed drawer is open by default
        ASSERT_TRUE(shown.show(*vm, scheduler));
        tray = std::make_unique<KavoMenuBarController>(*vm, item, KavoMenuBarController::Actions{[] {}, [] {}});
        ASSERT_TRUE(iterateMainContextUntil([this] { return host.itemIsRegistered(item->busName()); }));
        // Notifications of the service in view arrive read: these come from B and C.
        vm->serviceListing().choosing.selectService(a.id, true);
    }
    void TearDown() override { tray.reset(); }

    KavoMainView& root() { return *shown.root; }
    KavoUnifiedFeedDrawerView& drawer() { return *root().rightDrawer().feedView(); }
    std::vector<std::string> cardTitles() {
        std::vector<std::string> titles;
        for (auto* card : drawer().cardList().rowsFromTop())
            for (const auto& shown : drawer().shownItems())
                if (containsLabel(*card, shown.title)) titles.push_back(shown.title);
        return titles;
    }
    std::string trayTitle() { return host.itemProperties(item->busName()).string("Title"); }
    // Lets every pending redraw and paced update run, and the turn of the test's scheduler in which the
    // workspace plans the badges anew.
    void settle() {
        scheduler.runPending();
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(shown.window, 2)));
    }

    MainViewWindow shown;
    StatusNotifierHost host;
    std::shared_ptr<KavoStatusNotifierItem> item = std::make_shared<KavoStatusNotifierItem>();
    std::unique_ptr<KavoMenuBarController> tray;
};

TEST_F(NotificationBurstTest, TwoNotificationsWithinOneFrameBothShowAsCardsAndBothCount) {
    settle();
    // No main-loop turn between them: one frame, one tray update at most.
    notify(c.id, "First from C", "lunch?");
    notify(b.id, "First from B", "meeting moved");
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"First from B", "First from C"}));
    EXPECT_EQ(drawer().unreadPill().text(), "2");
    EXPECT_TRUE(containsLabel(root().header().feedButton(), "2"));
    scheduler.runPending();
    ASSERT_TRUE(iterateMainContextUntil([this] { return trayTitle() == "VornKavo 2"; })) << trayTitle();

    // A third after the frame is drawn, while the tray's pace still holds the next update back.
    notify(c.id, "Second from C", "or dinner");
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"Second from C", "First from B", "First from C"}));
    EXPECT_EQ(drawer().unreadPill().text(), "3");
    scheduler.runPending();
    ASSERT_TRUE(iterateMainContextUntil([this] { return trayTitle() == "VornKavo 3"; })) << trayTitle();
}

TEST_F(NotificationBurstTest, ABurstLongerThanAPageEndsAtTheTrueTotalsEverywhere) {
    settle();
    // Past the cards kept at the top of the list, so they are cut back on the way.
    constexpr int burst = KavoUnifiedFeedDrawerView::cardsKeptAtTheTop + 5;
    for (int i = 0; i < burst; ++i) notify(i % 2 ? b.id : c.id, "Message " + std::to_string(i));
    settle();
    EXPECT_EQ(vm->notificationFeed().state.unreadCount(), burst);
    const auto titles = cardTitles();
    ASSERT_EQ(titles.size(), drawer().cardList().rowsFromTop().size());
    ASSERT_GE(titles.size(), std::size_t{KavoUnifiedFeedDrawerView::cardsPerPage});
    ASSERT_LT(titles.size(), std::size_t{burst});
    for (int i = 0; i < static_cast<int>(titles.size()); ++i)
        EXPECT_EQ(titles[i], "Message " + std::to_string(burst - 1 - i)) << "newest first, none lost or repeated";
    EXPECT_EQ(drawer().unreadPill().text(), std::to_string(burst));
    EXPECT_TRUE(containsLabel(root().header().feedButton(), std::to_string(burst)));
    EXPECT_TRUE(iterateMainContextUntil([this] { return trayTitle() == "VornKavo " + std::to_string(burst); }))
        << trayTitle();

    // Reading them all takes every count back to nothing at once.
    vm->notificationFeed().editing.markAllRead();
    settle();
    EXPECT_FALSE(drawer().unreadPill().get_visible());
    EXPECT_FALSE(containsLabel(root().header().feedButton(), std::to_string(burst)));
}

}  // namespace
}  // namespace vorn::test::workspace
