/*
 * Runs gnome-keyring-daemon as a child process whose environment points at a private home and the
 * test's own bus. Starting and stopping both go by the bus name: each iterates the main context
 * until the name has gained or lost its owner. The home outlives the child, so a stop followed by
 * a start finds the same keyring files. Locking is done over D-Bus and needs a running daemon.
 */
#include "support/unit/SecretServiceDaemon.hpp"

#include "support/unit/MainLoopWait.hpp"

#include <csignal>
#include <cstring>
#include <filesystem>

namespace vorn::test {
namespace {

constexpr const char* secretsName = "org.freedesktop.secrets";
constexpr const char* testPassword = "vorn-test-keyring";

}  // namespace

SecretServiceDaemon::SecretServiceDaemon(PrivateSessionBus& bus) : bus_(bus) {
    std::filesystem::create_directories(home_ / "data");
    std::filesystem::create_directories(home_ / "runtime");
    // The XDG base directory rules require a runtime folder that only its owner can access.
    std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
}

SecretServiceDaemon::~SecretServiceDaemon() { stop(); }

bool SecretServiceDaemon::start() {
    // A second start without a stop between them is refused, so the running child is never
    // overwritten and lost.
    if (daemon_ || !bus_.ok()) return false;
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(GSubprocessFlags(
        G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_SILENCE));
    g_subprocess_launcher_setenv(launcher, "HOME", home_.path().c_str(), TRUE);
    g_subprocess_launcher_setenv(launcher, "XDG_DATA_HOME", (home_ / "data").c_str(), TRUE);
    g_subprocess_launcher_setenv(launcher, "XDG_RUNTIME_DIR", (home_ / "runtime").c_str(), TRUE);
    g_subprocess_launcher_setenv(launcher, "DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), TRUE);
    daemon_ = g_subprocess_launcher_spawn(launcher, nullptr, "gnome-keyring-daemon", "--foreground", "--unlock",
                                          "--components=secrets", nullptr);
    g_object_unref(launcher);
    if (!daemon_) return false;
    // --unlock reads the login keyring's password from standard input, up to its end.
    GOutputStream* input = g_subprocess_get_stdin_pipe(daemon_);
    gsize written = 0;
    g_output_stream_write_all(input, testPassword, strlen(testPassword), &written, nullptr, nullptr);
    g_output_stream_close(input, nullptr, nullptr);
    return iterateMainContextUntil([this] { return nameHasOwner(); });
}

bool SecretServiceDaemon::stop() {
    // Having no daemon counts as stopped, which lets the destructor run after an explicit stop().
    if (!daemon_) return true;
    g_subprocess_send_signal(daemon_, SIGTERM);
    g_subprocess_wait(daemon_, nullptr, nullptr);
    g_object_unref(daemon_);
    // Cleared so that start() accepts a new run on the same home.
    daemon_ = nullptr;
    return iterateMainContextUntil([this] { return !nameHasOwner(); });
}

bool SecretServiceDaemon::lockDefaultCollection() {
    // Lock takes object paths, not aliases, so "default" is first resolved to the collection's
    // path.
    GVariant* alias = g_dbus_connection_call_sync(
        bus_.connection(), secretsName, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
        g_variant_new("(s)", "default"), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!alias) return false;
    const gchar* collection = nullptr;
    // The "&o" format borrows the string from `alias`, which therefore has to live until the Lock
    // call has been made.
    g_variant_get(alias, "(&o)", &collection);
    const gchar* objects[] = {collection, nullptr};
    GVariant* locked = g_dbus_connection_call_sync(
        bus_.connection(), secretsName, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
        g_variant_new("(^ao)", objects), G_VARIANT_TYPE("(aoo)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    g_variant_unref(alias);
    if (!locked) return false;
    g_variant_unref(locked);
    return true;
}

// Asks the bus itself, which can answer while the daemon is not running and does not start it. A
// failed call counts as no owner: start() then keeps waiting, while stop() takes the name as gone.
bool SecretServiceDaemon::nameHasOwner() {
    GVariant* reply = g_dbus_connection_call_sync(
        bus_.connection(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", secretsName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

}  // namespace vorn::test
