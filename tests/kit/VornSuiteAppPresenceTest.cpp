/*
 * Checks how a sibling app is found, recognised as running and launched on a Linux desktop.
 * Installation is decided by a desktop entry in the XDG data folders, which the fixture points at
 * temporary ones. Running is recognised in two ways: by the owner of a session bus name or by a
 * process name, both without regard to letter case. Launching ties these together: a running app
 * is activated over the bus, an installed one is started from its entry, and one that is not
 * installed makes the launch fail.
 */
#include "kit/System/VornSuiteAppPresence.hpp"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

using namespace vorn;
using vorn::test::ScopedEnvironment;
using vorn::test::TemporaryDirectory;

namespace {

// Only the test's own application folders are searched.
class SuiteAppPresence : public ::testing::Test {
protected:
    void installBrevik(const std::string& exec) {
        std::filesystem::create_directories(data_ / "applications");
        // A failed assertion here ends just this helper, not the test that called it.
        ASSERT_TRUE(
            writeFileAtomically(entry(), "[Desktop Entry]\nType=Application\nName=Brevik\nExec=" + exec + "\n"));
    }
    std::filesystem::path entry() const { return data_ / "applications/com.quillmere.brevik.desktop"; }

    // The folders are declared before the variables because their paths are the values set.
    // XDG_DATA_DIRS has to be replaced too, or entries installed on the machine could be found.
    TemporaryDirectory data_{"vorn-presence-data"};
    TemporaryDirectory systemData_{"vorn-presence-system"};
    ScopedEnvironment dataHome_{"XDG_DATA_HOME", data_.path().string()};
    ScopedEnvironment dataDirs_{"XDG_DATA_DIRS", systemData_.path().string()};
};

TEST_F(SuiteAppPresence, InstalledMeansItsDesktopEntryExists) {
    installBrevik("true");
    EXPECT_EQ(VornSuiteAppPresence::installedURL(VornSuiteApp::brevik), entry());
    EXPECT_TRUE(VornSuiteAppPresence::isInstalled(VornSuiteApp::brevik));
    EXPECT_FALSE(VornSuiteAppPresence::installedURL(VornSuiteApp::stibb));
}

TEST_F(SuiteAppPresence, LaunchStartsTheEntryOnlyWhenInstalled) {
    test::PrivateSessionBus bus;
    const auto marker = data_ / "started";
    // The entry's command leaves a file behind, so its existence proves that the program really
    // ran.
    installBrevik("touch " + marker.string());
    EXPECT_FALSE(VornSuiteAppPresence::launch(VornSuiteApp::stibb));
    EXPECT_TRUE(VornSuiteAppPresence::launch(VornSuiteApp::brevik));
    // Launching returns before the command has run, so the file is waited for.
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return std::filesystem::exists(marker); }));
}

// A running app that owns its name in other letter case is activated, not started again.
TEST_F(SuiteAppPresence, RunningAppOnTheBusIsActivated) {
    test::PrivateSessionBus bus;
    const auto marker = data_ / "started";
    installBrevik("touch " + marker.string());
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(connection, nullptr);

    static const char* xml =
        "<node><interface name='org.freedesktop.Application'><method name='Activate'>"
        "<arg type='a{sv}' name='platform_data' direction='in'/></method></interface></node>";
    // The parsed description has to outlive the registration below, which uses its first
    // interface; it is released at the end.
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    int activations = 0;
    // The handler counts calls through the user data pointer, which is the address of the local
    // counter. Static storage keeps the table alive as long as the object may be registered.
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
           GDBusMethodInvocation* invocation, gpointer data) {
            ++*static_cast<int*>(data);
            // Activate has no output arguments, so a null value sends the empty reply that the
            // caller may be waiting for.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr,
        nullptr,
        {}};
    // The object path follows from the bus name, with dots turned into slashes and the letter case
    // kept: com.quillmere.BREVIK is served at /com/quillmere/BREVIK. The object is registered
    // before the name is requested, so nobody can find the name without it.
    guint object = g_dbus_connection_register_object(connection, "/com/quillmere/BREVIK", node->interfaces[0], &vtable,
                                                     &activations, nullptr, nullptr);
    GVariant* owned = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "com.quillmere.BREVIK", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    g_variant_unref(owned);

    EXPECT_TRUE(VornSuiteAppPresence::isRunning(VornSuiteApp::brevik));
    EXPECT_TRUE(VornSuiteAppPresence::launch(VornSuiteApp::brevik));
    // The app and its caller share this process, so the handler runs only while the main context
    // is being iterated.
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return activations == 1; }));
    // The desktop entry would have created this file; its absence shows that no second copy was
    // started.
    EXPECT_FALSE(std::filesystem::exists(marker));

    // The object goes first, while the connection it is registered on is still held.
    g_dbus_connection_unregister_object(connection, object);
    g_dbus_node_info_unref(node);
    g_object_unref(connection);
}

TEST_F(SuiteAppPresence, ProcessNamedLikeTheAppInAnyCaseCountsAsRunning) {
    const auto program = data_ / "GISK";
    // A copy of sleep under another file name gives a long-lived process with the wanted name and
    // no bus name, so just the process check can find it.
    std::filesystem::copy_file("/bin/sleep", program);
    EXPECT_FALSE(VornSuiteAppPresence::isRunning(VornSuiteApp::gisk));
    GSubprocess* process = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, nullptr, program.c_str(), "60", nullptr);
    ASSERT_NE(process, nullptr);
    // The child takes its new name only when the program replaces it after the fork, so the check
    // is repeated until it succeeds.
    EXPECT_TRUE(test::iterateMainContextUntil([] { return VornSuiteAppPresence::isRunning(VornSuiteApp::gisk); }));
    EXPECT_FALSE(VornSuiteAppPresence::isRunning(VornSuiteApp::nabbot));
    g_subprocess_force_exit(process);
    // Waiting after the kill makes sure that the process has ended before the folder with its
    // program goes away.
    g_subprocess_wait(process, nullptr, nullptr);
    g_object_unref(process);
}

}  // namespace
