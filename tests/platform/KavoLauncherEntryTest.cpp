/*
 * Listens on a private session bus for the Update signals that KavoLauncherEntry emits and checks
 * what they carry. The entry sends on a connection of its own, while the bus's main connection is
 * subscribed and hands each signal to a callback that appends it to a vector. Delivery needs the
 * main context to run, so the test iterates it until both updates are in and only then compares
 * them in sending order.
 */
#include "platform/KavoLauncherEntry.hpp"

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Update {
    std::string path;
    std::string uri;
    // Stays -1 when the signal has no count, because a failed lookup leaves its target untouched.
    gint64 count = -1;
    bool countVisible = false;
    bool urgent = false;
};

void onUpdate(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*, GVariant* parameters,
              gpointer data) {
    Update update;
    update.path = path;
    const gchar* uri = nullptr;
    GVariant* properties = nullptr;
    // "&s" borrows the string from the parameters, hence the copy into the update, while "@a{sv}"
    // hands over a reference to the dictionary that has to be released below.
    g_variant_get(parameters, "(&s@a{sv})", &uri, &properties);
    update.uri = uri;
    // GVariant writes a "b" as a gboolean, which is wider than bool, so the value passes through
    // this variable.
    gboolean flag = FALSE;
    g_variant_lookup(properties, "count", "x", &update.count);
    if (g_variant_lookup(properties, "count-visible", "b", &flag)) update.countVisible = flag;
    if (g_variant_lookup(properties, "urgent", "b", &flag)) update.urgent = flag;
    g_variant_unref(properties);
    static_cast<std::vector<Update>*>(data)->push_back(update);
}

TEST(KavoLauncherEntryTest, UpdatesCarryCountVisibilityAndUrgencyForTheDesktopFile) {
    vorn::test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    std::vector<Update> updates;
    guint subscription =
        g_dbus_connection_signal_subscribe(bus.connection(), nullptr, "com.canonical.Unity.LauncherEntry", "Update",
                                           nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onUpdate, &updates, nullptr);
    GDBusConnection* appConnection = bus.newConnection();
    ASSERT_NE(appConnection, nullptr);
    {
        // The entry is destroyed before the wait below, so both signals have to arrive without it.
        vorn::KavoLauncherEntry entry(appConnection);
        entry.update(12, false);
        entry.update(std::nullopt, true);
    }
    ASSERT_TRUE(vorn::test::iterateMainContextUntil([&] { return updates.size() == 2; }));
    // Both name the application by its ID.
    EXPECT_EQ(updates[0].uri, "application://com.quillmere.vornkavo.desktop");
    EXPECT_EQ(updates[0].path, "/com/quillmere/vornkavo/LauncherEntry");
    EXPECT_EQ(updates[0].count, 12);
    EXPECT_TRUE(updates[0].countVisible);
    EXPECT_FALSE(updates[0].urgent);
    EXPECT_FALSE(updates[1].countVisible);
    EXPECT_TRUE(updates[1].urgent);
    g_dbus_connection_signal_unsubscribe(bus.connection(), subscription);
    g_object_unref(appConnection);
}

}  // namespace
