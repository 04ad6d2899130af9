/*
 * Sends priority requests over a bus connection that is given at construction or arrives later
 * from the main loop. bus_ is the switch: raise and flush do nothing while it is null. reaching_
 * is set while the connection is awaited, and stays set if it could not be had.
 */
#include "platform/KavoRealtimeKit.hpp"

namespace vorn {

KavoRealtimeKit::KavoRealtimeKit(GDBusConnection* bus) : bus_(bus ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr) {}

std::unique_ptr<KavoRealtimeKit> KavoRealtimeKit::onSystemBus() {
    std::unique_ptr<KavoRealtimeKit> kit(new KavoRealtimeKit());
    kit->reaching_ = g_cancellable_new();
    g_bus_get(G_BUS_TYPE_SYSTEM, kit->reaching_, &KavoRealtimeKit::reached, kit.get());
    return kit;
}

void KavoRealtimeKit::reached(GObject*, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    // Cancelled means the kit is gone; without a system bus there is nothing to ask.
    if (!bus) {
        g_error_free(error);
        return;
    }
    // self is touched only after success: the destructor cancels a pending attempt, so a
    // connection that was delivered means the kit still exists.
    auto* kit = static_cast<KavoRealtimeKit*>(self);
    g_clear_object(&kit->reaching_);
    kit->bus_ = bus;
}

KavoRealtimeKit::~KavoRealtimeKit() {
    if (reaching_) {
        // The pending callback then ends with an error and leaves the deleted kit alone.
        g_cancellable_cancel(reaching_);
        g_object_unref(reaching_);
    }
    if (bus_) g_object_unref(bus_);
}

void KavoRealtimeKit::raise(const std::vector<pid_t>& threads, int niceness) const {
    if (!bus_) return;
    // The cast in the call matches the 64-bit "t" of the format, as variadic arguments are not
    // converted to fit. With no callback given, a refusal goes unnoticed.
    for (const auto thread : threads)
        g_dbus_connection_call(bus_, "org.freedesktop.RealtimeKit1", "/org/freedesktop/RealtimeKit1",
                               "org.freedesktop.RealtimeKit1", "MakeThreadHighPriority",
                               g_variant_new("(ti)", static_cast<guint64>(thread), niceness), nullptr,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
}

void KavoRealtimeKit::flush() const {
    if (bus_) (void)g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
}

}  // namespace vorn
