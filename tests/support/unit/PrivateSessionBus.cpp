/*
 * Runs a dbus-daemon child on a configuration written for it and points this process's environment
 * at the address it prints, so that programs started afterwards find the same bus. An empty
 * address or a null connection stands for a bus that did not come up. Started programs are kept in
 * a list that owns a reference to them; the destructor ends them first, then closes the test's
 * connection, then ends the daemon. Waits for names and pings turn the main loop, so services
 * living in the test process can answer meanwhile.
 */
#include "support/unit/PrivateSessionBus.hpp"

#include "support/unit/MainLoopWait.hpp"

#include <glib/gstdio.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

namespace vorn::test {

namespace {

// A session bus that activates nothing and lets every client send, receive and own anything.
constexpr const char* busConfiguration = R"(<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Starts dbus-daemon on the configuration and gives its address; empty when it did not start.
std::string startDaemon(GSubprocess*& daemon) {
    gchar* configPath = nullptr;
    const int fd = g_file_open_tmp("vorn-test-bus-XXXXXX.conf", &configPath, nullptr);
    if (fd < 0) return "";
    // Only the unique name is needed; the contents are written through the path below.
    close(fd);
    std::string address;
    if (g_file_set_contents(configPath, busConfiguration, -1, nullptr)) {
        const std::string configArgument = std::string("--config-file=") + configPath;
        // Without forking, the daemon stays this process's direct child, so the destructor can end
        // it and wait for it. Its address goes to standard output, which is the pipe read below.
        daemon = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, nullptr, "dbus-daemon", "--nofork",
                                  "--print-address=1", configArgument.c_str(), nullptr);
    }
    if (daemon) {
        // The daemon prints its address once it listens.
        GDataInputStream* output = g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon));
        // Blocks until a line or the end of the output. A daemon that exits without printing gives
        // null, and the address stays empty.
        if (gchar* line = g_data_input_stream_read_line(output, nullptr, nullptr, nullptr)) {
            address = line;
            g_free(line);
        }
        g_object_unref(output);
    }
    // The file can go now: the daemon read it before it could listen and print an address.
    g_unlink(configPath);
    g_free(configPath);
    return address;
}

}  // namespace

// daemon_ is declared before address_, so its null initializer has already run when startDaemon
// sets it through the reference. In the other order the null would overwrite the child.
PrivateSessionBus::PrivateSessionBus() : address_(startDaemon(daemon_)) {
    if (address_.empty()) return;
    g_setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), TRUE);
    g_unsetenv("DBUS_STARTER_ADDRESS");
    g_unsetenv("DBUS_STARTER_BUS_TYPE");
    connection_ = newConnection();
}

PrivateSessionBus::~PrivateSessionBus() {
    for (auto* child : children_) {
        g_subprocess_force_exit(child);
        g_subprocess_wait(child, nullptr, nullptr);
        g_object_unref(child);
    }
    if (connection_) {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    // Without an address the environment was left as it was, and this call would reach for
    // whatever bus it names.
    if (!address_.empty()) {
        // The process's shared connection (GTK keeps one for good) must outlive the bus, not end the process.
        if (auto* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(shared, FALSE);
            g_object_unref(shared);
        }
    }
    if (daemon_) {
        g_subprocess_force_exit(daemon_);
        g_subprocess_wait(daemon_, nullptr, nullptr);
        g_object_unref(daemon_);
    }
}

GDBusConnection* PrivateSessionBus::newConnection() const {
    if (address_.empty()) return nullptr;
    // As a message bus connection it says Hello while being set up, which gives it the unique name
    // that other clients answer to.
    return g_dbus_connection_new_for_address_sync(address_.c_str(),
                                                  GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                  nullptr, nullptr, nullptr);
}

bool PrivateSessionBus::nameHasOwner(const std::string& name) {
    // Needs a connection, which startProgram makes sure of through ok(). A failed call counts as
    // not owned, so a caller that waits simply asks again.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

bool PrivateSessionBus::everyMessageArrivedFrom(const char* peer, GDBusConnection* on) {
    // Shared with the answer's callback, which may come after a wait that gave up.
    auto* answered = new std::shared_ptr<bool>(std::make_shared<bool>(false));
    // A second owner of the flag, because the callback deletes its own holder, possibly before the
    // wait looks again.
    const std::shared_ptr<bool> seen = *answered;
    g_dbus_connection_call(
        on ? on : connection_, peer, "/", "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
        -1, nullptr,
        +[](GObject* connection, GAsyncResult* result, gpointer data) {
            auto* answered = static_cast<std::shared_ptr<bool>*>(data);
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, nullptr);
            // An error reply counts as well: what matters is that it came after the peer's earlier
            // messages, not what it says.
            if (reply) g_variant_unref(reply);
            **answered = true;
            delete answered;
        },
        answered);
    return iterateMainContextUntil([&] { return *seen; });
}

bool PrivateSessionBus::startMock(const std::string& templateName, const std::string& busName,
                                  const std::string& parametersJSON) {
    // The system's interpreter, where Debian installs python3-dbusmock.
    std::vector<std::string> argv{"/usr/bin/python3", "-m", "dbusmock", "--template", templateName};
    if (!parametersJSON.empty()) {
        argv.push_back("--parameters");
        argv.push_back(parametersJSON);
    }
    return startProgram(argv, busName) != nullptr;
}

GSubprocess* PrivateSessionBus::startProgram(const std::vector<std::string>& argv, const std::string& busName) {
    if (!ok()) return nullptr;
    std::vector<const gchar*> arguments;
    for (const auto& argument : argv) arguments.push_back(argument.c_str());
    arguments.push_back(nullptr);
    GSubprocess* program = g_subprocess_newv(arguments.data(), G_SUBPROCESS_FLAGS_STDOUT_SILENCE, nullptr);
    if (!program) return nullptr;
    // Listed before the wait, so a program that never takes the name is still ended by the
    // destructor although the caller gets null. The list holds the only reference; the returned
    // pointer is borrowed and ends with stopProgram.
    children_.push_back(program);
    return iterateMainContextUntil([&] { return nameHasOwner(busName); }) ? program : nullptr;
}

void PrivateSessionBus::stopProgram(GSubprocess* program) {
    // Only pointers are compared, so null or a program already stopped is ignored without being
    // touched.
    auto found = std::find(children_.begin(), children_.end(), program);
    if (found == children_.end()) return;
    children_.erase(found);
    g_subprocess_force_exit(program);
    g_subprocess_wait(program, nullptr, nullptr);
    g_object_unref(program);
}

}  // namespace vorn::test
