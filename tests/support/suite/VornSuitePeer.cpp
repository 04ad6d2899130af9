// A stand-in for a sibling app of the suite, run by the tests as a real second process:
//   listen <base folder> <App> [own-name]  picks up the app's commands (one line each) until
//                                           standard input closes; "ready" once it listens
//   enqueue <base folder> <App> <kind>      leaves one command for the app and announces it
//   publish-brevik <telemetry folder>       publishes a Brevik status of its own, says its process
//                                           id and waits until standard input closes
#include <gio/gio.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kit/System/VornSuiteBusSignal.hpp"
#include "kit/System/VornSuiteCommandBus.hpp"
#include "kit/System/VornSuiteTelemetryBus.hpp"

using namespace vorn;

namespace {

int fail(const char* why) {
    std::fprintf(stderr, "vorn_suite_peer: %s\n", why);
    return 2;
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

int listen(const VornSuiteCommandBus& bus, VornSuiteApp app, bool ownName) {
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!connection) return fail("no session bus");
    if (ownName)
        g_bus_own_name_on_connection(connection, bundleIdentifier(app).c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
                                     nullptr, nullptr, nullptr);
    auto listening = bus.startListening(app, [](VornSuiteCommandEnvelope envelope) {
        say(std::string(rawValue(envelope.kind)) + " " + envelope.payload.value_or("-"));
    });
    // A round trip to the bus: once it answers, the name and the signal match are in place.
    GVariant* reply =
        g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    say("ready");
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_fd_add(
        STDIN_FILENO, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](gint fd, GIOCondition, gpointer data) -> gboolean {
            char buffer[64];
            if (::read(fd, buffer, sizeof buffer) > 0) return G_SOURCE_CONTINUE;
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
        },
        loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    g_object_unref(connection);
    return 0;
}

}  // namespace

void waitForTheEndOfInput() {
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "publish-brevik") == 0) {
        BrevikLiveStatus status;
        status.timestamp = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
        status.senderPID = ::getpid();
        status.pressureLevel = "normal";
        if (!VornSuiteTelemetryBus(std::filesystem::path(argv[2])).publishBrevikStatus(status, false))
            return fail("cannot write the status");
        say(std::to_string(::getpid()));
        waitForTheEndOfInput();
        return 0;
    }
    if (argc < 4) return fail("usage: listen|enqueue <base folder> <App> ...");
    const std::string mode = argv[1];
    const VornSuiteCommandBus bus{std::filesystem::path(argv[2])};
    const auto app = suiteAppFromRawValue(argv[3]);
    if (!app) return fail("unknown app");
    if (mode == "listen") return listen(bus, *app, argc > 4 && std::strcmp(argv[4], "own-name") == 0);
    if (mode == "enqueue" && argc > 4) {
        const auto kind = fromRawValue<VornSuiteCommandKind>(argv[4]);
        if (!kind) return fail("unknown kind");
        const auto envelope = VornSuiteCommandEnvelope::make(*kind, VornSuiteApp::vornKavo, *app, std::nullopt,
                                                             std::nullopt, std::string("from the peer"));
        if (!bus.enqueue(envelope)) return fail("cannot write the command");
        VornSuiteBusSignal::post(VornSuiteCommandBus::notificationName(*app));
        return 0;
    }
    return fail("unknown mode");
}
