// The unread counts on their way out of the running workspace: the dock's launcher entry and the tray
// item, on the test's own bus, seen by a listener of the launcher's signals and by a real tray host, with
// the workspace on the real main loop.
#include <gtest/gtest.h>

#include "app/App/KavoDockBadgeRenderer.hpp"
#include "app/App/KavoMenuBarController.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "platform/KavoLauncherEntry.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/tray/StatusNotifierHost.hpp"
#include "support/unit/MainLoopWait.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test::workspace {
namespace {

class KavoUnreadBadgesOnTheBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.ok());
        ASSERT_TRUE(host.startWatcher());
        host.registerHost();
        launcherUpdates = g_dbus_connection_signal_subscribe(
            host.bus().connection(), nullptr, "com.canonical.Unity.LauncherEntry", "Update", nullptr, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &KavoUnreadBadgesOnTheBusTest::onLauncherUpdate, &launcherCounts, nullptr);
        store->saveServices({a, b, c});

        KavoWorkspaceViewModel::Dependencies d;
        d.store = store;
        d.webPool = &pool;
        GDBusConnection* launcherConnection = host.bus().newConnection();
        d.dockBadgeRenderer =
            std::make_unique<KavoDockBadgeRenderer>(std::make_shared<KavoLauncherEntry>(launcherConnection));
        g_object_unref(launcherConnection);
        d.clock = &clock;
        d.scheduler = &scheduler;
        d.logger = &logger;
        d.languagePreference = std::make_shared<FakeLanguagePreference>();
        vm = std::make_unique<KavoWorkspaceViewModel>(std::move(d));
        tray = std::make_unique<KavoMenuBarController>(*vm, item, KavoMenuBarController::Actions{[] {}, [] {}});
        ASSERT_TRUE(iterateMainContextUntil([this] { return host.itemIsRegistered(item->busName()); }));
        // The first turns send the counts the workspace starts with: none.
        ASSERT_TRUE(iterateMainContextUntil([this] { return launcherCounts.size() == 1; }));
        EXPECT_EQ(launcherCounts.back(), std::nullopt);
    }
    void TearDown() override {
        tray.reset();
        vm.reset();
        if (launcherUpdates) g_dbus_connection_signal_unsubscribe(host.bus().connection(), launcherUpdates);
    }

    static void onLauncherUpdate(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                 GVariant* parameters, gpointer data) {
        GVariant* properties = nullptr;
        g_variant_get(parameters, "(&s@a{sv})", nullptr, &properties);
        gint64 count = 0;
        gboolean visible = FALSE;
        g_variant_lookup(properties, "count", "x", &count);
        g_variant_lookup(properties, "count-visible", "b", &visible);
        g_variant_unref(properties);
        static_cast<std::vector<std::optional<std::int64_t>>*>(data)->push_back(
            visible ? std::optional<std::int64_t>(count) : std::nullopt);
    }

    std::string trayTitle() { return host.itemProperties(item->busName()).string("Title"); }
    // Both show `count`: the launcher entry as its last update, the tray item in its title.
    bool bothShow(std::int64_t count) {
        return !launcherCounts.empty() && launcherCounts.back() == count &&
               trayTitle() == "VornKavo " + std::to_string(count);
    }
    void badge(const VornUUID& id, int count) { pool.reports.pages->badgeReported(id, count, false); }

    StatusNotifierHost host;
    guint launcherUpdates = 0;
    std::vector<std::optional<std::int64_t>> launcherCounts;
    TemporaryDirectory directory{"vorn-unread-badges"};
    std::shared_ptr<KavoPersistenceStore> store = std::make_shared<KavoPersistenceStore>(directory / "store");
    SystemClock clock;
    GLibScheduler scheduler;
    VornAppLogger logger{"VornKavo", directory / "logs"};
    KavoServiceInstance a = service("A", 0), b = service("B", 1), c = service("C", 2);
    FakeWebViewPool pool;
    std::unique_ptr<KavoWorkspaceViewModel> vm;
    std::shared_ptr<KavoStatusNotifierItem> item = std::make_shared<KavoStatusNotifierItem>();
    std::unique_ptr<KavoMenuBarController> tray;
};

// A session reset drops the service's count where nothing tells the badges of it; the launcher entry and
// the tray still follow as soon as the loop turns. Changes made within one turn reach them as one update.
TEST_F(KavoUnreadBadgesOnTheBusTest, ACountDroppedOnAQuietPathAndABurstWithinATurnReachTheLauncherAndTheTray) {
    badge(a.id, 3);
    badge(b.id, 4);
    ASSERT_TRUE(iterateMainContextUntil([this] { return bothShow(7); })) << trayTitle();

    vm->serviceListCommands().clearSession(b.id);
    pool.finishClears();
    ASSERT_TRUE(iterateMainContextUntil([this] { return bothShow(3); })) << trayTitle();

    const auto sent = launcherCounts.size();
    host.recordItemSignals(item->busName());
    badge(a.id, 5);
    badge(c.id, 2);
    vm->serviceListCommands().clearSession(a.id);
    pool.finishClears();
    badge(c.id, 6);
    ASSERT_TRUE(iterateMainContextUntil([this] { return bothShow(6); })) << trayTitle();
    // The next change, in a later turn, reaches the listener after any second update the burst sent, since each
    // sender's signals arrive in the order sent.
    badge(c.id, 8);
    ASSERT_TRUE(iterateMainContextUntil([this] { return bothShow(8); })) << trayTitle();
    EXPECT_EQ(launcherCounts.size(), sent + 2);
    const auto& signals = host.itemSignals();
    EXPECT_EQ(std::ranges::count(signals, std::string("NewTitle")), 2) << ::testing::PrintToString(signals);
}

}  // namespace
}  // namespace vorn::test::workspace
