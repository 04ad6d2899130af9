#include "support/unit/PrivateSessionBus.hpp"

#include <gio/gio.h>

namespace vorn::test {

PrivateSessionBus::PrivateSessionBus() : bus_(g_test_dbus_new(G_TEST_DBUS_NONE)) { g_test_dbus_up(bus_); }

PrivateSessionBus::~PrivateSessionBus() {
    // stop, not down: down waits for every reference to the shared connection to go.
    g_test_dbus_stop(bus_);
    g_object_unref(bus_);
}

std::string PrivateSessionBus::address() const {
    const char* a = g_test_dbus_get_bus_address(bus_);
    return a ? a : "";
}

}  // namespace vorn::test
