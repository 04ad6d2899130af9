/*
 * Plays the desktop's part towards a tray item over a private session bus. Calls to the watcher
 * and the bus daemon block, since those are other processes; calls to the item go out
 * asynchronously, because its answer needs this process's main context to run. The host's bus name
 * lives on its own connection, while item calls, watcher queries and signal recording share the
 * bus's main one. Menu calls first read the item's properties to find the menu's path. Start the
 * watcher before registering the host, and start recording before the action whose signals matter.
 */
#include "support/tray/StatusNotifierHost.hpp"

#include "support/unit/MainLoopWait.hpp"

#include <unistd.h>

#include <utility>

namespace vorn::test {
namespace {

constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* watcherPath = "/StatusNotifierWatcher";
constexpr const char* itemPath = "/StatusNotifierItem";
constexpr const char* itemInterface = "org.kde.StatusNotifierItem";
constexpr const char* menuInterface = "com.canonical.dbusmenu";
// The watcher from Debian's haskell-status-notifier-item-utils: a real one that needs no desktop.
constexpr const char* watcherProgram = "/usr/bin/status-notifier-watcher";

// Returns a new reference that the caller must release. A null dictionary behaves like one without
// the name, so the readers below need no separate check for a failed GetAll.
GVariant* lookup(GVariant* dictionary, const char* name) {
    return dictionary ? g_variant_lookup_value(dictionary, name, nullptr) : nullptr;
}

// Expects an array of (width, height, bytes) entries and keeps their order. A null array gives an
// empty result.
std::vector<KavoTrayIconPixmap> readPixmaps(GVariant* array) {
    std::vector<KavoTrayIconPixmap> pixmaps;
    for (gsize i = 0; array && i < g_variant_n_children(array); ++i) {
        GVariant* entry = g_variant_get_child_value(array, i);
        KavoTrayIconPixmap pixmap;
        GVariant* bytes = nullptr;
        g_variant_get(entry, "(ii@ay)", &pixmap.width, &pixmap.height, &bytes);
        gsize size = 0;
        // The data pointer points into `bytes`, so it must be copied before the unref below. The
        // length is what the item sent, not a product of width and height.
        const auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &size, 1));
        pixmap.argb.assign(data, data + size);
        g_variant_unref(bytes);
        g_variant_unref(entry);
        pixmaps.push_back(std::move(pixmap));
    }
    return pixmaps;
}

// Reads one (id, properties, children) node. The children are skipped, so submenu entries are not
// returned, and a property that is absent or of another type leaves the field at its default.
StatusNotifierHost::MenuEntry readMenuEntry(GVariant* node) {
    StatusNotifierHost::MenuEntry entry;
    GVariant* properties = nullptr;
    g_variant_get(node, "(i@a{sv}av)", &entry.id, &properties, nullptr);
    const gchar* text = nullptr;
    // "&s" borrows the text from `properties`, which is why it is copied into the entry before
    // `properties` is released.
    if (g_variant_lookup(properties, "label", "&s", &text)) entry.label = text;
    if (g_variant_lookup(properties, "type", "&s", &text)) entry.isSeparator = std::string(text) == "separator";
    // A shortcut is a list of alternatives, each a list of keys. Only the first alternative is
    // kept: [["Control", "Q"], ["F10"]] gives "Control" and "Q". An empty outer list leaves the
    // entry without a shortcut.
    if (GVariant* shortcut = g_variant_lookup_value(properties, "shortcut", G_VARIANT_TYPE("aas"))) {
        if (g_variant_n_children(shortcut) > 0) {
            GVariant* keys = g_variant_get_child_value(shortcut, 0);
            for (gsize i = 0; i < g_variant_n_children(keys); ++i) {
                GVariant* key = g_variant_get_child_value(keys, i);
                entry.shortcut.emplace_back(g_variant_get_string(key, nullptr));
                g_variant_unref(key);
            }
            g_variant_unref(keys);
        }
        g_variant_unref(shortcut);
    }
    g_variant_unref(properties);
    return entry;
}

}  // namespace

// Takes over the caller's reference without adding one. Null is allowed and stands for an answer
// that never came.
StatusNotifierHost::Properties::Properties(GVariant* dictionary) : dictionary_(dictionary) {}
StatusNotifierHost::Properties::~Properties() {
    if (dictionary_) g_variant_unref(dictionary_);
}
// The source is left null, so its destructor does not release the same dictionary a second time.
StatusNotifierHost::Properties::Properties(Properties&& other) noexcept
    : dictionary_(std::exchange(other.dictionary_, nullptr)) {}
// The old dictionary moves into `other` and is released when that object dies. Swapping also makes
// a move onto itself harmless.
StatusNotifierHost::Properties& StatusNotifierHost::Properties::operator=(Properties&& other) noexcept {
    std::swap(dictionary_, other.dictionary_);
    return *this;
}

// The marker text keeps an absent property apart from one that is present but empty. A property
// that is present must hold a string-like value.
std::string StatusNotifierHost::Properties::string(const char* name) const {
    GVariant* value = lookup(dictionary_, name);
    if (!value) return "<missing>";
    std::string text = g_variant_get_string(value, nullptr);
    g_variant_unref(value);
    return text;
}

// The same reader works because g_variant_get_string accepts object paths as well as plain
// strings.
std::string StatusNotifierHost::Properties::objectPath(const char* name) const { return string(name); }

// An absent property and an empty pixmap array give the same empty result.
std::vector<KavoTrayIconPixmap> StatusNotifierHost::Properties::pixmaps(const char* name) const {
    GVariant* value = lookup(dictionary_, name);
    auto pixmaps = readPixmaps(value);
    if (value) g_variant_unref(value);
    return pixmaps;
}

std::string StatusNotifierHost::Properties::tooltipTitle() const {
    GVariant* value = lookup(dictionary_, "ToolTip");
    if (!value) return "<missing>";
    const gchar* title = nullptr;
    // The tooltip is (icon name, pixmaps, title, text); the null arguments skip all but the title.
    // The title is borrowed from `value`, so it is copied before the unref.
    g_variant_get(value, "(&s@a(iiay)&s&s)", nullptr, nullptr, &title, nullptr);
    std::string text = title;
    g_variant_unref(value);
    return text;
}

// The process id is part of the name: process 4321 asks for "org.kde.StatusNotifierHost-4321".
// `bus_` is declared before `hostConnection_`, so it is ready when the connection is made.
StatusNotifierHost::StatusNotifierHost()
    : hostConnection_(bus_.newConnection()), hostName_("org.kde.StatusNotifierHost-" + std::to_string(::getpid())) {}

StatusNotifierHost::~StatusNotifierHost() {
    // The signal callback holds a pointer to `signals_`, so the subscription has to end before the
    // members are destroyed.
    if (signalSubscription_) g_dbus_connection_signal_unsubscribe(bus_.connection(), signalSubscription_);
    if (hostConnection_) {
        // Closing the connection also makes the bus drop any name it still owns, so a host that
        // never unregistered disappears here.
        g_dbus_connection_close_sync(hostConnection_, nullptr, nullptr);
        g_object_unref(hostConnection_);
    }
}

GSubprocess* StatusNotifierHost::startWatcher() { return bus_.startProgram({watcherProgram}, watcherName); }

void StatusNotifierHost::stopWatcher(GSubprocess* watcher) { bus_.stopProgram(watcher); }

void StatusNotifierHost::registerHost() {
    GVariant* owned = g_dbus_connection_call_sync(
        hostConnection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", hostName_.c_str(), 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (owned) g_variant_unref(owned);
    // The watcher takes its name before it serves its object: a watcher just started may refuse.
    iterateMainContextUntil([&] {
        // An error gives a null reply, which counts as "not yet"; any reply ends the wait.
        GVariant* reply = g_dbus_connection_call_sync(
            hostConnection_, watcherName, watcherPath, watcherName, "RegisterStatusNotifierHost",
            g_variant_new("(s)", hostName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
        return reply != nullptr;
    });
}

void StatusNotifierHost::unregisterHost() {
    // The release must go over the connection that asked for the name, because the bus lets only
    // the owner give it up. The connection stays open, so the host can register again.
    GVariant* reply = g_dbus_connection_call_sync(
        hostConnection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
        g_variant_new("(s)", hostName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
}

bool StatusNotifierHost::itemIsRegistered(const std::string& itemBusName) const {
    // With an empty name the prefix test below would look for "/" and match an entry such as
    // "/StatusNotifierItem".
    if (itemBusName.empty()) return false;
    // A failed call reads as "not registered", so a stopped watcher gives false rather than an
    // error.
    GVariant* reply =
        g_dbus_connection_call_sync(bus_.connection(), watcherName, watcherPath, "org.freedesktop.DBus.Properties",
                                    "Get", g_variant_new("(ss)", watcherName, "RegisteredStatusNotifierItems"),
                                    G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    GVariant* items = nullptr;
    g_variant_get(reply, "(v)", &items);
    bool found = false;
    for (gsize i = 0; i < g_variant_n_children(items) && !found; ++i) {
        GVariant* entry = g_variant_get_child_value(items, i);
        // Watchers list either the bus name or the bus name followed by the object path.
        const std::string name = g_variant_get_string(entry, nullptr);
        // The slash ends the bus name: ":1.5" matches ":1.5/StatusNotifierItem" but not
        // ":1.50/StatusNotifierItem".
        found = name == itemBusName || name.starts_with(itemBusName + "/");
        g_variant_unref(entry);
    }
    g_variant_unref(items);
    g_variant_unref(reply);
    return found;
}

// Returns a reference the caller releases, or null on an error or when the answer is not of
// `replyType`. A floating `parameters` is consumed by the call.
GVariant* StatusNotifierHost::callAndWait(const std::string& destination, const char* path, const char* interface,
                                          const char* method, GVariant* parameters, const char* replyType) {
    struct Pending {
        bool done = false;
        GVariant* reply = nullptr;
    } pending;
    g_dbus_connection_call(
        bus_.connection(), destination.c_str(), path, interface, method, parameters, G_VARIANT_TYPE(replyType),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* waiting = static_cast<Pending*>(data);
            waiting->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            waiting->done = true;
        },
        &pending);
    // The answer always comes (an error at the latest), so `pending` outlives the call.
    while (!pending.done) g_main_context_iteration(nullptr, TRUE);
    return pending.reply;
}

StatusNotifierHost::Properties StatusNotifierHost::itemProperties(const std::string& itemBusName) {
    GVariant* reply = callAndWait(itemBusName, itemPath, "org.freedesktop.DBus.Properties", "GetAll",
                                  g_variant_new("(s)", itemInterface), "(a{sv})");
    if (!reply) return Properties();
    // The answer is a tuple around the dictionary. The child is a reference of its own, so it
    // survives the release of `reply` and passes to the returned object.
    GVariant* dictionary = g_variant_get_child_value(reply, 0);
    g_variant_unref(reply);
    return Properties(dictionary);
}

void StatusNotifierHost::recordItemSignals(const std::string& itemBusName) {
    signals_.clear();
    // The callback runs from the main context, so a signal shows up in the list only after that
    // context has iterated.
    signalSubscription_ = g_dbus_connection_signal_subscribe(
        bus_.connection(), nullptr, itemInterface, nullptr, itemPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member, GVariant* parameters,
           gpointer data) {
            std::string record = member;
            if (record == "NewStatus") {
                const gchar* status = nullptr;
                // The status follows the member's name after a space, as in "NewStatus Active".
                g_variant_get(parameters, "(&s)", &status);
                record += std::string(" ") + status;
            }
            static_cast<std::vector<std::string>*>(data)->push_back(record);
        },
        &signals_, nullptr);
    // The match rule goes to the bus without waiting; a round trip after it makes sure the bus has
    // it before the item emits anything.
    if (GVariant* id = g_dbus_connection_call_sync(bus_.connection(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr))
        g_variant_unref(id);
}

// With no callback, an error from the item goes unnoticed. The item handles the call only once the
// main context runs again.
void StatusNotifierHost::callItem(const std::string& itemBusName, const char* method, int x, int y) {
    g_dbus_connection_call(bus_.connection(), itemBusName.c_str(), itemPath, itemInterface, method,
                           g_variant_new("(ii)", x, y), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

std::vector<StatusNotifierHost::MenuEntry> StatusNotifierHost::menuLayout(const std::string& itemBusName) {
    const std::string menuPath = itemProperties(itemBusName).objectPath("Menu");
    std::vector<MenuEntry> entries;
    // "<missing>" is not a valid object path, so an item without a menu, or one that did not
    // answer, ends here with an empty list.
    if (!g_variant_is_object_path(menuPath.c_str())) return entries;
    // Parent 0 is the menu's root, depth -1 asks for all levels, and the empty name list asks for
    // all properties.
    GVariant* reply = callAndWait(itemBusName, menuPath.c_str(), menuInterface, "GetLayout",
                                  g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), "(u(ia{sv}av))");
    if (!reply) return entries;
    // The answer is (revision, root node), and a node's third field holds its children. Each child
    // is boxed in a variant and must be unwrapped before it is read.
    GVariant* root = g_variant_get_child_value(reply, 1);
    GVariant* children = g_variant_get_child_value(root, 2);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        GVariant* boxed = g_variant_get_child_value(children, i);
        GVariant* node = g_variant_get_variant(boxed);
        entries.push_back(readMenuEntry(node));
        g_variant_unref(node);
        g_variant_unref(boxed);
    }
    g_variant_unref(children);
    g_variant_unref(root);
    g_variant_unref(reply);
    return entries;
}

// Finding the menu's path runs the main context, but the click itself is only sent: its effect
// comes on a later iteration. The event's data and timestamp are plain zeros.
void StatusNotifierHost::clickMenuEntry(const std::string& itemBusName, int id) {
    const std::string menuPath = itemProperties(itemBusName).objectPath("Menu");
    g_dbus_connection_call(bus_.connection(), itemBusName.c_str(), menuPath.c_str(), menuInterface, "Event",
                           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

}  // namespace vorn::test
