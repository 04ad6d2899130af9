#pragma once

#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gio/gio.h>

#include <string>

namespace vorn::test {

// A real Secret Service for one test: gnome-keyring-daemon on the test's private bus, its login
// keyring created and unlocked with a test password, its files and control socket in a folder of
// its own, so tests running in parallel never share a keyring.
class SecretServiceDaemon {
public:
    explicit SecretServiceDaemon(PrivateSessionBus& bus);
    ~SecretServiceDaemon();
    SecretServiceDaemon(const SecretServiceDaemon&) = delete;
    SecretServiceDaemon& operator=(const SecretServiceDaemon&) = delete;

    // Starts the daemon on the keyring files kept from an earlier start, and waits until it owns
    // org.freedesktop.secrets.
    bool start();
    // Ends the daemon and waits until the name is gone; the keyring files stay.
    bool stop();
    // Locks the default collection, as the desktop does when the user locks the keyring.
    bool lockDefaultCollection();

private:
    bool nameHasOwner();

    PrivateSessionBus& bus_;
    TemporaryDirectory home_{"vorn-keyring"};
    GSubprocess* daemon_ = nullptr;
};

}  // namespace vorn::test
