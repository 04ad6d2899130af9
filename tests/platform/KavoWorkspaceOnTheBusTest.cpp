// The workspace with its real session-bus parts: native notifications through a notification
// server on a private bus, and the command-line program's data-changed signal.
#include "app_core/WorkspaceFixture.hpp"
#include "kit/System/GLibScheduler.hpp"
#include "platform/KavoDesktopNotifier.hpp"
#include "platform/KavoSuiteDataChangedSource.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TestPaths.hpp"

#include <gtest/gtest.h>

namespace vorn::test::workspace {
namespace {

// Runs a workspace built on a real store in a temporary directory, with fakes for the web views,
// dock badge and activation, and one real bus part per test. The first test follows a notification
// out to a mock server and its click back to the selection; the second follows a setting changed
// by a separate process back into the running workspace. Both save services before building the
// workspace, then drive the main loop until the bus traffic shows in its state. The workspace
// borrows fixture members by raw pointer, so it has to be destroyed before the fixture.
class KavoWorkspaceOnTheBusTest : public ::testing::Test {
protected:
    std::unique_ptr<KavoWorkspaceViewModel> makeWorkspace(std::shared_ptr<KavoNativeNotifier> notifier,
                                                          std::shared_ptr<KavoDataChangedSource> dataChanged) {
        // Each test passes one real bus part and null for the other, so only the path under test
        // is connected to the bus.
        KavoWorkspaceViewModel::Dependencies d;
        d.store = store;
        d.webPool = &pool;
        d.dockBadgeRenderer = std::make_unique<FakeDockBadgeRenderer>();
        d.clock = &clock;
        d.scheduler = &scheduler;
        d.notifier = std::move(notifier);
        d.dataChangedSource = std::move(dataChanged);
        d.appActivation = activation;
        d.logger = &logger;
        // The callback captures the fixture, one more reason the workspace may not outlive it.
        d.reports.onOpenMainWindowRequested = [this] { ++windowRequests; };
        return std::make_unique<KavoWorkspaceViewModel>(std::move(d));
    }

    // Declared first and so destroyed last, after the store and logger whose paths lie inside it.
    TemporaryDirectory directory{"vorn-workspace-bus"};
    std::shared_ptr<KavoPersistenceStore> store =
        std::make_shared<KavoPersistenceStore>(directory / "Quillmere" / "VornKavo");
    SystemClock clock;
    GLibScheduler scheduler;
    VornAppLogger logger{"VornKavo", directory / "logs"};
    std::shared_ptr<FakeAppActivation> activation = std::make_shared<FakeAppActivation>();
    FakeWebViewPool pool;
    int windowRequests = 0;
};

TEST_F(KavoWorkspaceOnTheBusTest, ClickingANativeNotificationSelectsAndWakesItsService) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    ASSERT_TRUE(bus.startMock("notification_daemon", "org.freedesktop.Notifications"));
    auto first = service("First", 0), chat = service("Chat <team>", 1);
    store->saveServices({first, chat});
    auto vm = makeWorkspace(std::make_shared<KavoDesktopNotifier>(bus.connection()), nullptr);
    // Changed through the pointer shared with the workspace, after it is built and before the
    // message arrives.
    activation->active = false;

    // The message is received for the second service; its id is what the click has to lead back
    // to.
    pool.reports.notifications->receive("Alice", "see <this> & that", std::nullopt, false, chat.id);

    // The mock server numbers its notifications from 1; wait until it has this one.
    auto notifyCount = [&] {
        GVariant* reply = g_dbus_connection_call_sync(
            bus.connection(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.DBus.Mock", "GetMethodCalls", g_variant_new("(s)", "Notify"), G_VARIANT_TYPE("(a(tav))"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        // A failed call counts as zero notifications, so the wait polls again instead of ending
        // the test.
        if (!reply) return gsize(0);
        GVariant* calls = g_variant_get_child_value(reply, 0);
        const gsize n = g_variant_n_children(calls);
        g_variant_unref(calls);
        g_variant_unref(reply);
        return n;
    };
    // The count must be exactly 1: a second Notify call before the poll would make the wait fail.
    ASSERT_TRUE(iterateMainContextUntil([&] { return notifyCount() == 1; }));
    ASSERT_TRUE(bus.everyMessageArrivedFrom("org.freedesktop.Notifications"));  // the Notify reply carries the id

    // Arguments of the signal, matching its "us" signature: notification id 1, then the action key
    // "default". Building the call's parameters consumes the builder, so it is not cleared here.
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("av"));
    g_variant_builder_add(&args, "v", g_variant_new_uint32(1));
    g_variant_builder_add(&args, "v", g_variant_new_string("default"));
    GVariant* emitted = g_dbus_connection_call_sync(
        bus.connection(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.DBus.Mock", "EmitSignal",
        g_variant_new("(sssav)", "org.freedesktop.Notifications", "ActionInvoked", "us", &args), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(emitted, nullptr);
    g_variant_unref(emitted);

    // The two checks after this wait do not run the loop, so the web view and the window request
    // must be there by the time the selection is seen.
    ASSERT_TRUE(
        iterateMainContextUntil([&] { return vm->serviceListing().selection.selectedServiceID.get() == chat.id; }));
    EXPECT_TRUE(pool.hasWebView(chat.id));
    EXPECT_EQ(windowRequests, 1);
}

TEST_F(KavoWorkspaceOnTheBusTest, TheCommandLineProgramsChangeMakesTheWorkspaceReload) {
    // The program's word goes to every application on the bus: on a bus of the test's own it reaches no
    // application of the tests running beside this one.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    auto only = service("Only", 0);
    store->saveServices({only});
    // The program is another process and reads the store from disk, so the service must be written
    // out before it starts.
    ASSERT_TRUE(store->flush());
    auto vm = makeWorkspace(nullptr, std::make_shared<KavoSuiteDataChangedSource>());
    // Were the setting already on, the wait at the end would pass without any reload.
    ASSERT_FALSE(vm->settingsEditing().state.settings.get().doNotDisturb);

    // A round trip to the bus after subscribing: the bus has the match rule before the program posts.
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(session, nullptr);
    // This works as a barrier only for subscriptions made on the process's shared connection,
    // which the bus serves in order. The reply's content is not used.
    GVariant* id =
        g_dbus_connection_call_sync(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (id) g_variant_unref(id);
    g_object_unref(session);

    // The real program, on the same session bus, with the same store through XDG_DATA_HOME.
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_SILENCE);
    // Set for the child only. It names the directory above "Quillmere/VornKavo", where the
    // fixture's store lies.
    g_subprocess_launcher_setenv(launcher, "XDG_DATA_HOME", directory.path().c_str(), TRUE);
    GSubprocess* program =
        g_subprocess_launcher_spawn(launcher, nullptr, builtProgram("vornkavo").c_str(), "dnd", "on", nullptr);
    g_object_unref(launcher);
    ASSERT_NE(program, nullptr);
    // Blocks until the program exits and fails on a non-zero status. The test's main loop does not
    // run meanwhile, so the reload is seen in the wait below.
    ASSERT_TRUE(g_subprocess_wait_check(program, nullptr, nullptr));
    g_object_unref(program);

    ASSERT_TRUE(iterateMainContextUntil([&] { return vm->settingsEditing().state.settings.get().doNotDisturb; }));
    // The reload must keep the saved service, neither dropping nor doubling it.
    EXPECT_EQ(vm->serviceListing().serviceList.services.get().size(), 1u);
}

}  // namespace
}  // namespace vorn::test::workspace
