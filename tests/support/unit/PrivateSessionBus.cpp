#include "support/unit/PrivateSessionBus.hpp"

#include "support/unit/MainLoopWait.hpp"

#include <algorithm>
#include <string>

namespace vorn::test {

PrivateSessionBus::PrivateSessionBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) {
    // The test bus unsets DISPLAY; programs a test starts on a display (web processes) need it.
    const char* display = g_getenv("DISPLAY");
    const std::string keptDisplay = display ? display : "";
    g_test_dbus_up(bus_);
    if (display) g_setenv("DISPLAY", keptDisplay.c_str(), TRUE);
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
    // stop, not down: down waits for every reference to the shared connection to go.
    g_test_dbus_stop(bus_);
    g_object_unref(bus_);
}

std::string PrivateSessionBus::address() const {
    const char* a = g_test_dbus_get_bus_address(bus_);
    return a ? a : "";
}

GDBusConnection* PrivateSessionBus::newConnection() const {
    const std::string bus = address();
    if (bus.empty()) return nullptr;
    return g_dbus_connection_new_for_address_sync(bus.c_str(),
                                                  GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                  nullptr, nullptr, nullptr);
}

bool PrivateSessionBus::nameHasOwner(const std::string& name) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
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
    children_.push_back(program);
    return iterateMainContextUntil([&] { return nameHasOwner(busName); }) ? program : nullptr;
}

void PrivateSessionBus::stopProgram(GSubprocess* program) {
    auto found = std::find(children_.begin(), children_.end(), program);
    if (found == children_.end()) return;
    children_.erase(found);
    g_subprocess_force_exit(program);
    g_subprocess_wait(program, nullptr, nullptr);
    g_object_unref(program);
}

}  // namespace vorn::test
