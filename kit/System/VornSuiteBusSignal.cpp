#include "kit/System/VornSuiteBusSignal.hpp"

#include <cstdlib>
#include <filesystem>

#include <gio/gio.h>

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

// g_bus_get_sync would otherwise autolaunch a bus through X11 when none is running.
GDBusConnection* sessionBus() {
    if (!VornSuiteBusSignal::sessionBusAvailable()) return nullptr;
    GError* error = nullptr;
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    return connection;
}

struct Listener {
    std::function<void()> handler;
};

void deliver(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer data) {
    static_cast<Listener*>(data)->handler();
}

}  // namespace

struct VornSuiteBusSignal::Observation::Registration {
    GDBusConnection* connection = nullptr;
    guint subscription = 0;

    ~Registration() {
        g_dbus_connection_signal_unsubscribe(connection, subscription);
        g_object_unref(connection);
    }
};

VornSuiteBusSignal::Observation::Observation(std::unique_ptr<Registration> registration)
    : registration_(std::move(registration)) {}
VornSuiteBusSignal::Observation::Observation(Observation&&) noexcept = default;
VornSuiteBusSignal::Observation& VornSuiteBusSignal::Observation::operator=(Observation&&) noexcept = default;
VornSuiteBusSignal::Observation::~Observation() = default;
void VornSuiteBusSignal::Observation::cancel() { registration_.reset(); }

bool VornSuiteBusSignal::sessionBusAvailable() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

void VornSuiteBusSignal::post(std::string_view notificationName) {
    GDBusConnection* connection = sessionBus();
    if (!connection) return;
    const std::string name(notificationName);
    g_dbus_connection_emit_signal(connection, nullptr, objectPath, interfaceName, memberName,
                                  g_variant_new("(s)", name.c_str()), nullptr);
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}

VornSuiteBusSignal::Observation VornSuiteBusSignal::observe(std::string_view notificationName,
                                                            std::function<void()> handler) {
    GDBusConnection* connection = sessionBus();
    if (!connection) return Observation();
    const std::string name(notificationName);
    auto registration = std::make_unique<Observation::Registration>();
    registration->connection = connection;
    registration->subscription = g_dbus_connection_signal_subscribe(
        connection, nullptr, interfaceName, memberName, nullptr, name.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
        ExceptionBarrier::guarded<"suite-bus", &deliver>, new Listener{std::move(handler)},
        [](gpointer data) { delete static_cast<Listener*>(data); });
    return Observation(std::move(registration));
}

}  // namespace vorn
