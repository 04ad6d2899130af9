/*
 * Drives the tray controller through a real tray item and checks what a tray host sees of it:
 * icon, status, title, tooltip, menu and the effect of clicks. A test calls start() to build the
 * workspace and the controller, changes badges or settings, gives the scheduler its turn with
 * badgesTurn(), and polls the main loop until the properties read back over the bus match. The
 * polling matters because changes reach the host through that loop and not within the call that
 * made them. Window and quit requests from the controller end up in two counters of the fixture.
 */
#include "app/App/KavoMenuBarController.hpp"

#include <gtest/gtest.h>

#include "app_core/WorkspaceFixture.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/tray/StatusNotifierHost.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WidgetActions.hpp"

namespace vorn::test::workspace {
namespace {

// The controller with a real tray item, seen from a real watcher and host on the test's own bus.
class KavoMenuBarControllerTest : public WorkspaceFixture {
protected:
    // The tray is up before a test calls start(), so the item finds it there. A failed assertion
    // here keeps the test body from running, and the watcher is kept so that a test can take the
    // tray away again.
    void SetUp() override {
        ASSERT_TRUE(host.ok());
        watcher = host.startWatcher();
        ASSERT_TRUE(watcher);
        host.registerHost();
    }

    // Builds the view model and the controller, wired to each other as the application does.
    void start(const KavoSettings& settings = {}) {
        // The workspace comes first because the controller is built over *vm; given settings are
        // therefore in place before the controller exists.
        makeWithABC(settings);
        KavoMenuBarController::Actions actions;
        actions.openMainWindow = [this] { ++windowRequests; };
        actions.quit = [this] { ++quitRequests; };
        controller = std::make_unique<KavoMenuBarController>(*vm, item, std::move(actions));
    }
    // The turn of the test's scheduler in which the workspace plans the badges anew.
    void badgesTurn() { scheduler.runPending(); }

    // Asks both sides: the item believes it is up, and the watcher lists its bus name.
    bool registered() { return item->isInstalled() && host.itemIsRegistered(item->busName()); }
    StatusNotifierHost::Properties properties() { return host.itemProperties(item->busName()); }
    // Reads the menu anew on each poll and returns the last layout read. On a timeout the
    // expectation fails but the test goes on with a layout that may be too short, so check its
    // size before indexing into it.
    std::vector<StatusNotifierHost::MenuEntry> menuWhen(std::function<bool(const std::vector<std::string>&)> holds) {
        std::vector<StatusNotifierHost::MenuEntry> layout;
        EXPECT_TRUE(iterateMainContextUntil([&] {
            layout = host.menuLayout(item->busName());
            std::vector<std::string> labels;
            for (const auto& entry : layout) labels.push_back(entry.label);
            return holds(labels);
        }));
        return layout;
    }
    // Returns the id of the first entry with this label. A missing label fails the test without
    // ending it, and the caller gets -1.
    int entryID(const std::vector<StatusNotifierHost::MenuEntry>& layout, const std::string& label) {
        for (const auto& entry : layout)
            if (entry.label == label) return entry.id;
        ADD_FAILURE() << "no menu entry " << label;
        return -1;
    }

    StatusNotifierHost host;
    GSubprocess* watcher = nullptr;
    std::shared_ptr<KavoStatusNotifierItem> item = std::make_shared<KavoStatusNotifierItem>();
    // Declared after the item and the host, so it is destroyed before both.
    std::unique_ptr<KavoMenuBarController> controller;
    int windowRequests = 0;
    int quitRequests = 0;
};

TEST_F(KavoMenuBarControllerTest, TheItemShowsTheUnreadTotalAsADrawnCountAndDoNotDisturbAsTheMoon) {
    start();
    ASSERT_TRUE(iterateMainContextUntil([&] { return registered(); }));
    auto shown = properties();
    EXPECT_EQ(shown.string("IconName"), "chat-message-new-symbolic");
    EXPECT_EQ(shown.string("Status"), "Active");
    EXPECT_EQ(shown.tooltipTitle(), "VornKavo \u2014 Unified Messaging Hub");

    // 3 + 120 = 123 is past 99, so the title is capped at 99+ while the tooltip keeps the exact
    // count of each service.
    badge(a.id, 3, false);
    badge(c.id, 120, false);
    badgesTurn();
    ASSERT_TRUE(iterateMainContextUntil([&] { return properties().string("Status") == "NeedsAttention"; }));
    shown = properties();
    // The name has to be empty here: hosts tend to prefer a named icon over a pixmap, and would
    // then not draw the count.
    EXPECT_EQ(shown.string("IconName"), "");
    EXPECT_EQ(shown.pixmaps("IconPixmap").size(), 2u);
    EXPECT_EQ(shown.string("Title"), "VornKavo 99+");
    EXPECT_EQ(shown.tooltipTitle(), "VornKavo \u00B7 A: 3 \u00B7 C: 120");

    // The counts stay as they were; Do Not Disturb alone takes the number out of the title and the
    // status back to Active.
    vm->doNotDisturbControl().toggleDoNotDisturb(true);
    badgesTurn();
    ASSERT_TRUE(iterateMainContextUntil([&] { return properties().string("Status") == "Active"; }));
    shown = properties();
    EXPECT_EQ(shown.string("IconName"), "weather-clear-night-symbolic");
    EXPECT_TRUE(shown.pixmaps("IconPixmap").empty());
    EXPECT_EQ(shown.string("Title"), "VornKavo");
}

// Whoever writes the setting, the item follows it: the settings' switch, and the record another program
// changed, reloaded from disk. Put up again, it renders the same totals at once.
TEST_F(KavoMenuBarControllerTest, TheItemFollowsTheSettingWhoeverWritesItAReloadFromDiskToo) {
    const auto showItem = [this](bool shown) {
        vm->settingsCommands().updateSettings([shown](KavoSettings& s) { s.showMenuBarIcon = shown; });
    };
    // Starts from the current settings and changes one flag, so that Do Not Disturb, switched on
    // below, survives the reload.
    const auto reloadShowingItem = [this](bool shown) {
        KavoSettings theirs = vm->settingsEditing().state.settings.get();
        theirs.showMenuBarIcon = shown;
        saveSettings(theirs);
        vm->reloadFromDiskSilently();
    };
    const std::vector<std::pair<const char*, std::function<void(bool)>>> writers{
        {"the settings' switch", showItem}, {"a reload from disk", reloadShowingItem}};
    start();
    ASSERT_TRUE(iterateMainContextUntil([&] { return registered() && controller->reachable.get(); }));
    // The moon differs from the icon of an idle item, so finding it after the item returns shows
    // that the state was rendered again and not left at its default.
    vm->doNotDisturbControl().toggleDoNotDisturb(true);
    badgesTurn();
    ASSERT_TRUE(
        iterateMainContextUntil([&] { return properties().string("IconName") == "weather-clear-night-symbolic"; }));
    for (const auto& [writer, show] : writers) {
        SCOPED_TRACE(writer);
        // Taken while the item is up, so that the wait below asks about the name that was
        // registered.
        const auto name = item->busName();
        show(false);
        ASSERT_TRUE(iterateMainContextUntil([&] { return !host.itemIsRegistered(name); }));
        EXPECT_FALSE(item->isInstalled());
        EXPECT_FALSE(controller->reachable.get());
        EXPECT_TRUE(controller->hostAvailable.get());  // the host is still there, the item is not
        show(true);
        ASSERT_TRUE(iterateMainContextUntil([&] { return registered() && controller->reachable.get(); }));
        // No badgesTurn() comes before this check: the item has to show its state without a new
        // plan.
        EXPECT_EQ(properties().string("IconName"), "weather-clear-night-symbolic");
    }
}

// Counts that move between services under the same total change only the tooltip: the host hears of it
// once, and the count's image is not sent again.
TEST_F(KavoMenuBarControllerTest, TheTooltipFollowsCountsThatMoveBetweenServicesUnderTheSameTotal) {
    start();
    ASSERT_TRUE(iterateMainContextUntil([&] { return registered(); }));
    // The total stays 8 throughout: 3 + 5, then 5 + 3, then 5 + 2 + 1. Both badges of a step are
    // set before the turn, since a turn between them would plan a passing total such as 5 + 5 = 10
    // and change the title and image too.
    badge(a.id, 3, false);
    badge(c.id, 5, false);
    badgesTurn();
    ASSERT_TRUE(
        iterateMainContextUntil([&] { return properties().tooltipTitle() == "VornKavo \u00B7 A: 3 \u00B7 C: 5"; }));

    // Recording starts once the first tooltip has arrived, so the signals of the change from 0 to
    // 8 are not expected in the list.
    host.recordItemSignals(item->busName());
    badge(a.id, 5, false);
    badge(c.id, 3, false);
    badgesTurn();
    ASSERT_TRUE(
        iterateMainContextUntil([&] { return properties().tooltipTitle() == "VornKavo \u00B7 A: 5 \u00B7 C: 3"; }));
    badge(b.id, 2, false);
    badge(c.id, 1, false);
    badgesTurn();
    ASSERT_TRUE(iterateMainContextUntil(
        [&] { return properties().tooltipTitle() == "VornKavo \u00B7 A: 5 \u00B7 B: 2 \u00B7 C: 1"; }));
    // Signals may come in after the property already reads right, so wait for two; the exact
    // comparison then catches a third or one of another kind.
    ASSERT_TRUE(iterateMainContextUntil([&] { return host.itemSignals().size() >= 2; }));
    EXPECT_EQ(host.itemSignals(), (std::vector<std::string>{"NewToolTip", "NewToolTip"}));
    EXPECT_EQ(properties().string("Title"), "VornKavo 8");
}

// Totals reported within one frame end on the last of them, and a total that comes back shows its
// own image again, never the one kept from the total before it.
TEST_F(KavoMenuBarControllerTest, TheCountImageIsThatOfTheLastTotal) {
    start();
    ASSERT_TRUE(iterateMainContextUntil([&] { return registered(); }));
    KavoTrayIconArt art;
    const auto imageOf = [&](const std::string& count) { return art.countPixmaps(count); };
    // Title and image are taken from one reply, so they cannot come from two different totals.
    const auto shows = [&](const std::string& count) {
        return iterateMainContextUntil([&] {
            const auto shown = properties();
            return shown.string("Title") == "VornKavo " + count && shown.pixmaps("IconPixmap") == imageOf(count);
        });
    };
    // The counts of a row go to the same service with no turn between them, so {2, 7, 5} must end
    // on 5. The totals 5 and 3 come back after others, which would expose an image kept from the
    // total before.
    for (const auto& [counts, total] : std::vector<std::pair<std::vector<int>, std::string>>{
             {{2, 5}, "5"}, {{3}, "3"}, {{2, 7, 5}, "5"}, {{4, 3}, "3"}, {{120}, "99+"}, {{5}, "5"}}) {
        SCOPED_TRACE(total);
        for (int count : counts) badge(a.id, count, false);
        badgesTurn();
        EXPECT_TRUE(shows(total));
    }
}

// Totals that change while the desktop has no tray are shown by the tray that comes later, and
// changes after it arrives reach it.
TEST_F(KavoMenuBarControllerTest, ATrayArrivingAfterTheTotalsChangedShowsTheLastOfThem) {
    // With no watcher the item can be installed yet not reachable. Its properties are still
    // readable, as they are asked of its own bus name.
    host.stopWatcher(watcher);
    start();
    ASSERT_TRUE(iterateMainContextUntil([&] { return item->isInstalled() && !controller->reachable.get(); }));
    // Neighbouring counts differ in their titles (130 reads 99+), so waiting for a changed title
    // ends for each of them.
    for (int count : {4, 9, 2, 130, 6}) {
        const auto before = properties().string("Title");
        badge(a.id, count, false);
        badgesTurn();
        ASSERT_TRUE(iterateMainContextUntil([&] { return properties().string("Title") != before; }));
    }
    badge(c.id, 3, false);
    badgesTurn();
    // The item has taken the last totals before the tray comes, as the loop above waits for each.
    ASSERT_TRUE(iterateMainContextUntil([&] { return properties().string("Title") == "VornKavo 9"; }));

    ASSERT_NE(host.startWatcher(), nullptr);
    host.registerHost();
    // Nothing is called on the item or the controller after the tray returns: they have to notice
    // the new watcher themselves.
    ASSERT_TRUE(iterateMainContextUntil([&] { return registered() && controller->reachable.get(); }));
    auto shown = properties();
    EXPECT_EQ(shown.string("Title"), "VornKavo 9");
    EXPECT_EQ(shown.tooltipTitle(), "VornKavo \u00B7 A: 6 \u00B7 C: 3");
    EXPECT_EQ(shown.string("Status"), "NeedsAttention");
    KavoTrayIconArt art;
    EXPECT_EQ(shown.pixmaps("IconPixmap"), art.countPixmaps("9"));

    // A count of 0 takes C out of the sum: 6 + 0 = 6.
    badge(c.id, 0, false);
    badgesTurn();
    ASSERT_TRUE(iterateMainContextUntil([&] { return properties().string("Title") == "VornKavo 6"; }));
    EXPECT_EQ(properties().pixmaps("AttentionIconPixmap"), art.countPixmaps("6"));
}

// A total of 2 is offered twice, through the workspace's own turn and by a plan handed straight to
// the controller; neither may install the item.
TEST_F(KavoMenuBarControllerTest, WhileTheSettingHidesTheItemNothingIsPutUp) {
    KavoSettings settings;
    settings.showMenuBarIcon = false;
    start(settings);
    badge(a.id, 2, false);
    badgesTurn();
    KavoDockBadgePlan plan;
    plan.totalUnreadCount = 2;
    controller->apply(plan);
    EXPECT_FALSE(item->isInstalled());
    EXPECT_FALSE(controller->reachable.get());
}

TEST_F(KavoMenuBarControllerTest, APrimaryClickOpensThePopoverAndAServiceInItOpensThatService) {
    start();
    ASSERT_TRUE(iterateMainContextUntil([&] { return registered(); }));
    host.callItem(item->busName(), "Activate", 800, 12);
    ASSERT_TRUE(iterateMainContextUntil([&] { return controller->popover().isShown(); }));
    auto* row = buttonNamed(controller->popover().window(), "B");
    ASSERT_NE(row, nullptr);
    click(*row);
    EXPECT_FALSE(controller->popover().isShown());
    EXPECT_EQ(vm->serviceListing().selection.selectedServiceID.get(), b.id);
    EXPECT_TRUE(state(b.id).isResidentInMemory());
    EXPECT_EQ(windowRequests, 1);

    // A second click closes an open popover instead of opening another.
    host.callItem(item->busName(), "Activate", 800, 12);
    // Wait for the popover to open before the second call: it is closed to begin with, so the last
    // wait could otherwise pass before either click was handled.
    ASSERT_TRUE(iterateMainContextUntil([&] { return controller->popover().isShown(); }));
    host.callItem(item->busName(), "Activate", 800, 12);
    ASSERT_TRUE(iterateMainContextUntil([&] { return !controller->popover().isShown(); }));
}

TEST_F(KavoMenuBarControllerTest, TheMenuHoldsTheQuickActionsWhichActWhenClicked) {
    start();
    ASSERT_TRUE(iterateMainContextUntil([&] { return registered(); }));
    // The separator counts as one of the seven entries. The size is asserted because the checks
    // below index up to 6.
    auto layout = menuWhen([](const auto& labels) { return labels.size() == 7; });
    ASSERT_EQ(layout.size(), 7u);
    EXPECT_EQ(layout[0].label, "Open VornKavo");
    EXPECT_TRUE(layout[1].isSeparator);
    EXPECT_EQ(layout[3].label, "Turn On Do Not Disturb");
    EXPECT_EQ(layout[6].shortcut, (std::vector<std::string>{"Control", "q"}));

    host.clickMenuEntry(item->busName(), entryID(layout, "Turn On Do Not Disturb"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return vm->settingsEditing().state.settings.get().doNotDisturb; }));
    // The entry's label flips with the setting, so the layout is read again and the ids used below
    // come from the current menu.
    layout = menuWhen([](const auto& labels) { return labels.size() == 7 && labels[3] == "Turn Off Do Not Disturb"; });

    vm->serviceListing().choosing.selectService(a.id, true);
    host.clickMenuEntry(item->busName(), entryID(layout, "Sleep Inactive Services"));
    host.clickMenuEntry(item->busName(), entryID(layout, "Privacy Lock"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return vm->presentation().isPrivacyLocked().get(); }));
    EXPECT_EQ(windowRequests, 1);
    host.clickMenuEntry(item->busName(), entryID(layout, "Open VornKavo"));
    // Quit is clicked last, so its arrival is the sign to check the earlier Open: 1 request before
    // it, 2 after, and none added by Quit.
    host.clickMenuEntry(item->busName(), entryID(layout, "Quit VornKavo"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return quitRequests == 1; }));
    EXPECT_EQ(windowRequests, 2);

    vm->settingsCommands().setLanguage(VornLanguage::tr);
    // The result is dropped because the wait inside is itself the check: still seven entries, now
    // in Turkish.
    menuWhen([](const auto& labels) { return labels.size() == 7 && labels[0] == "VornKavo'yi A\u00E7"; });
}

}  // namespace
}  // namespace vorn::test::workspace
