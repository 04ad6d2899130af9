/*
 * Broadcasts the launcher count as a D-Bus signal on a connection this object holds its own
 * reference to. Every update carries the count, its visibility and the urgency together, so
 * nothing is remembered between calls. Without a connection, updating and destruction do nothing.
 */
#include "platform/KavoLauncherEntry.hpp"

#include "core/Services/KavoApplicationID.hpp"

#include <algorithm>
#include <string>

namespace vorn {

// Dots may not appear in a D-Bus object path, so each becomes a slash: an ID of "a.b" would give
// "/a/b/LauncherEntry".
std::string KavoLauncherEntry::objectPath() {
    std::string path = std::string("/") + kavoApplicationID + "/LauncherEntry";
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

KavoLauncherEntry::KavoLauncherEntry(GDBusConnection* connection)
    : connection_(connection ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr) {}

KavoLauncherEntry::~KavoLauncherEntry() {
    if (!connection_) return;
    // The bus sends each update on its own; only the last one must not be lost when the
    // application exits right after it.
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
}

void KavoLauncherEntry::update(std::optional<std::int64_t> count, bool urgent) {
    if (!connection_) return;
    const std::string applicationURI = std::string("application://") + kavoApplicationID + ".desktop";
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    // No count goes out as 0 with count-visible false, while a count of 0 goes out as 0 with
    // count-visible true.
    g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
    g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
    g_variant_builder_add(&properties, "{sv}", "urgent", g_variant_new_boolean(urgent));
    g_dbus_connection_emit_signal(connection_, nullptr, objectPath().c_str(), "com.canonical.Unity.LauncherEntry",
                                  "Update", g_variant_new("(sa{sv})", applicationURI.c_str(), &properties), nullptr);
}

}  // namespace vorn
