#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace vorn::test {

// A session bus of the test's own (a dbus-daemon child), so that broadcasts and well-known names of
// tests running in parallel never meet. Sets DBUS_SESSION_BUS_ADDRESS for this process and the programs
// it starts; mock services started through it live on it too.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }
    bool ok() const { return connection_ != nullptr; }
    // A client connection of the test on this bus, apart from the process's shared one.
    GDBusConnection* connection() const { return connection_; }
    // Another client connection (the caller unrefs it), for a second party in a test.
    GDBusConnection* newConnection() const;

    // Starts python-dbusmock with a template and waits until `busName` is owned.
    bool startMock(const std::string& templateName, const std::string& busName, const std::string& parametersJSON = {});
    // Starts a program that serves on this bus and waits until it owns `busName`; null when it did
    // not. The program ends with the bus, or earlier through stopProgram.
    GSubprocess* startProgram(const std::vector<std::string>& argv, const std::string& busName);
    // Ends a program started here and waits until it has gone.
    void stopProgram(GSubprocess* program);
    // Runs the main loop until `peer` answers a ping sent now on `on` (connection() when null): the messages
    // it sent there before, answers and signals, have been handed to their callbacks by then, as the bus keeps
    // their order.
    bool everyMessageArrivedFrom(const char* peer, GDBusConnection* on = nullptr);

private:
    bool nameHasOwner(const std::string& name);

    GSubprocess* daemon_ = nullptr;
    std::string address_;
    GDBusConnection* connection_ = nullptr;
    std::vector<GSubprocess*> children_;
};

}  // namespace vorn::test
