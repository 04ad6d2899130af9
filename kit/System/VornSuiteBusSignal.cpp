/*
 * Sends and receives named notifications as one D-Bus signal on the session bus. The notification
 * name travels as the first string argument, which lets a subscription filter on it, and an
 * optional object text follows as the second. An observation owns its subscription and a
 * connection reference, so the handler stays registered until it is cancelled or destroyed.
 * Without a session bus, posting does nothing and observing returns an empty observation.
 */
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
    // The reason for a failure is dropped; callers see only the null connection.
    if (error) g_error_free(error);
    return connection;
}

// Lives on the heap as the subscription's user data, and is deleted by the destroy callback given
// when subscribing.
struct Listener {
    std::function<void(std::optional<std::string>)> handler;
};

void deliver(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
             gpointer data) {
    std::optional<std::string> object;
    // A signal with just a name, "(s)", reaches the handler without an object; "(ss)" passes its
    // second string, copied out of the message.
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) {
        const gchar* text = nullptr;
        g_variant_get_child(parameters, 1, "&s", &text);
        object = text;
    }
    static_cast<Listener*>(data)->handler(std::move(object));
}

void emit(GVariant* parameters) {
    GDBusConnection* connection = sessionBus();
    if (!connection) {
        // A new variant has a floating reference; it is sunk first so that the unref frees it. On
        // the other path the emit call takes it over.
        g_variant_unref(g_variant_ref_sink(parameters));
        return;
    }
    g_dbus_connection_emit_signal(connection, nullptr, VornSuiteBusSignal::objectPath,
                                  VornSuiteBusSignal::interfaceName, VornSuiteBusSignal::memberName, parameters,
                                  nullptr);
    // Emitting only queues the signal; flushing gets it out even when the process ends right after
    // posting.
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}

}  // namespace

struct VornSuiteBusSignal::Observation::Registration {
    GDBusConnection* connection = nullptr;
    guint subscription = 0;

    ~Registration() {
        // Unsubscribing needs the connection, so its reference is released last.
        g_dbus_connection_signal_unsubscribe(connection, subscription);
        g_object_unref(connection);
    }
};

VornSuiteBusSignal::Observation::Observation(std::unique_ptr<Registration> registration)
    : registration_(std::move(registration)) {}
VornSuiteBusSignal::Observation::Observation(Observation&&) noexcept = default;
VornSuiteBusSignal::Observation& VornSuiteBusSignal::Observation::operator=(Observation&&) noexcept = default;
VornSuiteBusSignal::Observation::~Observation() = default;
// A second cancel finds nothing to release; the same holds for an observation that was moved from
// or is empty.
void VornSuiteBusSignal::Observation::cancel() { registration_.reset(); }

bool VornSuiteBusSignal::sessionBusAvailable() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    // With /run/user/1000 as the runtime folder, this looks for /run/user/1000/bus. It tests only
    // that the path exists, not that a bus answers.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

void VornSuiteBusSignal::post(std::string_view notificationName) {
    // A string_view need not end in a null byte, which the "s" format requires, hence the copy.
    const std::string name(notificationName);
    emit(g_variant_new("(s)", name.c_str()));
}

void VornSuiteBusSignal::post(std::string_view notificationName, std::string_view object) {
    const std::string name(notificationName), text(object);
    emit(g_variant_new("(ss)", name.c_str(), text.c_str()));
}

VornSuiteBusSignal::Observation VornSuiteBusSignal::observe(std::string_view notificationName,
                                                            std::function<void()> handler) {
    return observeWithObject(notificationName, [handler = std::move(handler)](auto) { handler(); });
}

VornSuiteBusSignal::Observation VornSuiteBusSignal::observeWithObject(
    std::string_view notificationName, std::function<void(std::optional<std::string>)> handler) {
    GDBusConnection* connection = sessionBus();
    if (!connection) return Observation();
    const std::string name(notificationName);
    auto registration = std::make_unique<Observation::Registration>();
    registration->connection = connection;
    // The name is matched against the first argument, so signals for other notifications do not
    // reach this handler. GLib calls it in the main context that was the thread's default when
    // subscribing, so that context must be running.
    registration->subscription = g_dbus_connection_signal_subscribe(
        connection, nullptr, interfaceName, memberName, nullptr, name.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
        ExceptionBarrier::guarded<"suite-bus", &deliver>, new Listener{std::move(handler)},
        [](gpointer data) { delete static_cast<Listener*>(data); });
    return Observation(std::move(registration));
}

}  // namespace vorn
