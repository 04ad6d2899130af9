/*
 * Puts an icon with a menu into the desktop's tray over the session bus and follows whether a tray
 * host is there to show it. One shared State holds everything; bus callbacks refer to it weakly,
 * so one that comes after the item has gone finds nothing and returns. install exports the item
 * and its menu and then requests a bus name; the announcement goes out once the name is owned and
 * the watcher is present, whichever comes last. Setters keep their values while the item is not
 * installed. Signs of a host coming or going lead to a fresh question to the watcher, and
 * observers hear only changes.
 */
#include "platform/KavoStatusNotifierItem.hpp"

#include <gio/gio.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Services/KavoApplicationID.hpp"
#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {
namespace {

constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* watcherPath = "/StatusNotifierWatcher";
constexpr const char* itemInterface = "org.kde.StatusNotifierItem";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
// Hosts own names such as org.kde.StatusNotifierHost-1234; the bus can only filter on the
// namespace above them, the prefix is checked here.
constexpr std::pair<const char*, const char*> hostNames[] = {
    {"org.kde", "org.kde.StatusNotifierHost"},
    {"org.freedesktop", "org.freedesktop.StatusNotifierHost"},
};

// GDBus serves the object by this description, so the type given for a property has to match the
// variant that onGetProperty builds for it.
constexpr const char* introspectionXML = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* itemInterfaceInfo() {
    // Parsed at first use and kept for the life of the process, because the interface returned is
    // part of the node and later installations use it again.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspectionXML, nullptr);
    return node->interfaces[0];
}

// The result is floating: the variant or reply it is put into takes it over. With the array type
// given up front, an empty list is still a valid value.
GVariant* pixmapsVariant(const std::vector<KavoTrayIconPixmap>& pixmaps) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const auto& pixmap : pixmaps) {
        // The pixels are copied as one block, and the "@ay" below inserts that finished variant as
        // it is.
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap.argb.data(), pixmap.argb.size(),
                                                    sizeof(std::uint8_t));
        g_variant_builder_add(&builder, "(ii@ay)", pixmap.width, pixmap.height, bytes);
    }
    return g_variant_builder_end(&builder);
}

// The namespace filter lets more through than hosts: org.kde.StatusNotifierHost-1234 passes here,
// org.kde.StatusNotifierWatcher does not.
bool isHostName(std::string_view name) {
    for (const auto& [space, prefix] : hostNames)
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

// Held by a shared pointer so that late callbacks can tell whether it still exists. Methods that
// start an asynchronous call take that pointer as self, to make a weak one for the answer.
struct KavoStatusNotifierItem::State {
    GDBusConnection* connection = nullptr;
    KavoTrayItemAppearance appearance;
    // The drawn image's pixels, made when a host first asks for them.
    std::optional<std::vector<KavoTrayIconPixmap>> drawnPixmaps;
    std::vector<KavoTrayMenuEntry> menuEntries;
    ActivationHandler activationHandler;

    // While installed.
    bool installed = false;
    // New for each installation and empty in between, so a retry can tell by it whether its own
    // installation is still the current one.
    std::string busName;
    // Set when the bus confirms the name, not when it is requested; the announcement waits for
    // this.
    bool ownsName = false;
    guint nameOwnerID = 0;
    guint objectRegistrationID = 0;
    DbusmenuServer* menuServer = nullptr;
    // Null while not installed; showMenu then returns at once, and menuEntries waits for the next
    // install.
    DbusmenuMenuitem* menuRoot = nullptr;

    // The watcher and its hosts, followed for the whole lifetime.
    guint watcherWatchID = 0;
    bool watcherPresent = false;
    std::vector<guint> subscriptions;
    bool hostAvailable = false;
    // The keys only count upwards, so an observation that ends late cannot remove the handler of a
    // newer one.
    std::map<int, std::function<void(bool)>> hostObservers;
    int nextObserverID = 0;

    void announceToWatcher(const std::shared_ptr<State>& self, int attempt = 0);
    void refreshHostAvailability(const std::shared_ptr<State>& self);
    void setHostAvailable(bool available);
    void emit(const char* signal, GVariant* parameters = nullptr);
    const std::vector<KavoTrayIconPixmap>& iconPixmaps();
    void showMenu();
};

namespace {

using WeakState = std::weak_ptr<KavoStatusNotifierItem::State>;

template <auto callback>
constexpr auto busCallback = ExceptionBarrier::guarded<"tray-bus", callback>;

// Each registration gets its own weak pointer on the heap, which GDBus deletes through
// freeWeakData when the registration ends. A single call has no such hook, so its answer handler
// deletes the pointer itself.
gpointer weakData(const std::shared_ptr<KavoStatusNotifierItem::State>& state) { return new WeakState(state); }
void freeWeakData(gpointer data) { delete static_cast<WeakState*>(data); }
std::shared_ptr<KavoStatusNotifierItem::State> lock(gpointer data) { return static_cast<WeakState*>(data)->lock(); }

void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
                  GDBusMethodInvocation* invocation, gpointer data) {
    // Answered first, so a throwing handler never leaves the host waiting. The context menu comes
    // from the Menu property; a middle click and scrolling mean nothing here.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (std::string_view(method) != "Activate") return;
    auto state = lock(data);
    if (!state || !state->activationHandler) return;
    gint x = 0, y = 0;
    g_variant_get(parameters, "(ii)", &x, &y);
    state->activationHandler(x, y);
}

GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError** error,
                        gpointer data) {
    auto state = lock(data);
    if (!state) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT, "The item is gone");
        return nullptr;
    }
    const auto& look = state->appearance;
    const std::string_view property = name;
    if (property == "Category") return g_variant_new_string("Communications");
    if (property == "Id") return g_variant_new_string(kavoApplicationID);
    if (property == "Title") return g_variant_new_string(look.title.c_str());
    if (property == "Status") return g_variant_new_string(look.needsAttention ? "NeedsAttention" : "Active");
    if (property == "WindowId") return g_variant_new_int32(0);
    if (property == "Menu") return g_variant_new_object_path(KavoStatusNotifierItem::menuPath);
    if (property == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    // Asking for attention changes the status only; the image stays the one that shows the count.
    if (property == "IconName" || property == "AttentionIconName") return g_variant_new_string(look.iconName.c_str());
    if (property == "IconPixmap" || property == "AttentionIconPixmap") return pixmapsVariant(state->iconPixmaps());
    if (property == "OverlayIconPixmap") return pixmapsVariant({});
    // The text goes into the title field of the tooltip structure; the icon name, the icon list
    // and the description stay empty.
    if (property == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", pixmapsVariant({}), look.tooltip.c_str(), "");
    return g_variant_new_string("");  // IconThemePath, OverlayIconName, AttentionMovieName
}

void onNameAcquired(GDBusConnection*, const gchar*, gpointer data) {
    if (auto state = lock(data)) {
        state->ownsName = true;
        // The name and the watcher can come in either order. Both callbacks call
        // announceToWatcher, which returns until it finds the two conditions met.
        state->announceToWatcher(state);
    }
}

void onNameLost(GDBusConnection*, const gchar*, gpointer data) {
    if (auto state = lock(data)) state->ownsName = false;
}

void onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    auto state = lock(data);
    if (!state) return;
    // This has to come first: without it announceToWatcher returns unheard, and
    // refreshHostAvailability reports that there is no host.
    state->watcherPresent = true;
    // A restarted watcher knows no items: announce again.
    state->announceToWatcher(state);
    state->refreshHostAvailability(state);
}

void onWatcherVanished(GDBusConnection*, const gchar*, gpointer data) {
    auto state = lock(data);
    if (!state) return;
    // Cleared first, so that an answer of the old watcher still under way is dropped by
    // onHostPropertyAnswered instead of bringing the host back.
    state->watcherPresent = false;
    state->setHostAvailable(false);
}

void onHostsMayHaveChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member,
                           GVariant* parameters, gpointer data) {
    auto state = lock(data);
    if (!state) return;
    // The watcher's own signals lead straight to a new question. NameOwnerChanged arrives for
    // every name in the namespaces, so it counts only when the name is a host's.
    if (std::string_view(member) == "NameOwnerChanged") {
        const gchar* name = nullptr;
        g_variant_get(parameters, "(&s&s&s)", &name, nullptr, nullptr);
        if (!isHostName(name)) return;
    }
    state->refreshHostAvailability(state);
}

void onHostPropertyAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    // Taken back before anything else, so it is freed also when the call failed or the item has
    // gone.
    std::unique_ptr<WeakState> weak(static_cast<WeakState*>(data));
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    auto state = weak->lock();
    bool registered = false;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        // The call checks only that some variant came back, not what is inside it; a value that is
        // not a boolean leaves registered at false.
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) registered = g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    // A watcher that cannot say counts as one without a host: the window then stays reachable.
    if (state && state->watcherPresent) state->setHostAvailable(registered);
}

// Some watchers take their name before they serve their object; such a refusal is tried again a
// few times. Other failures leave the item unannounced: no host shows it then.
constexpr int announcementAttempts = 20;
// Attempts count from 0 and stop at 19, which makes 19 waits between 20 tries: 19 * 250 ms gives a
// starting watcher at least 4.75 seconds.
constexpr guint announcementRetryMs = 250;

// One request to the watcher, carried from the call to its answer and, after a refusal, through
// the wait before the next try.
struct Announcement {
    WeakState state;
    std::string busName;
    int attempt = 0;
};

void onAnnouncementAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Announcement> announcement(static_cast<Announcement*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply) {
        g_variant_unref(reply);
        return;
    }
    const bool notReadyYet = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
                             g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                             g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE);
    g_error_free(error);
    if (!notReadyYet || announcement->attempt + 1 >= announcementAttempts) return;
    ++announcement->attempt;
    // The timer owns the announcement from here: release lets it go, and the last argument deletes
    // it when the source is removed after its single run.
    g_timeout_add_full(G_PRIORITY_DEFAULT, announcementRetryMs,
                       ExceptionBarrier::guardedLambda<"tray-bus">([](gpointer data) -> gboolean {
                           auto* retry = static_cast<Announcement*>(data);
                           // Only for the same installation: a removed or re-installed item has moved on.
                           if (auto state = retry->state.lock(); state && state->busName == retry->busName)
                               state->announceToWatcher(state, retry->attempt);
                           return G_SOURCE_REMOVE;
                       }),
                       announcement.release(), [](gpointer data) { delete static_cast<Announcement*>(data); });
}

constexpr const char* menuActionKey = "vorn-menu-action";

void onMenuItemActivated(DbusmenuMenuitem* item, guint, gpointer) {
    const auto* action = static_cast<std::function<void()>*>(g_object_get_data(G_OBJECT(item), menuActionKey));
    if (!action || !*action) return;
    // A copy runs: an action that relabels the menu replaces the item's action meanwhile.
    const auto run = *action;
    run();
}

// g_strcmp0 accepts null, so an item whose type was not set counts as an ordinary entry.
bool isSeparatorItem(DbusmenuMenuitem* item) {
    return g_strcmp0(dbusmenu_menuitem_property_get(item, DBUSMENU_MENUITEM_PROP_TYPE), "separator") == 0;
}

// The caller owns the reference returned. The activation handler is connected once and looks the
// action up at the moment of the click, so an item can be given another action without being
// connected again.
DbusmenuMenuitem* newMenuItem(bool separator) {
    DbusmenuMenuitem* item = dbusmenu_menuitem_new();
    if (separator)
        dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_TYPE, "separator");
    else
        g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                         G_CALLBACK((ExceptionBarrier::guarded<"tray-menu", &onMenuItemActivated>)), nullptr);
    return item;
}

// Sets what an item shows and does; the library announces only the properties that changed.
void showMenuEntry(DbusmenuMenuitem* item, const KavoTrayMenuEntry& entry) {
    dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, entry.label.c_str());
    if (entry.shortcut.empty()) {
        dbusmenu_menuitem_property_remove(item, DBUSMENU_MENUITEM_PROP_SHORTCUT);
    } else {
        // The property is a list of combinations, each a list of keys. An entry holds a single
        // combination, so the keys "Control" and "q" become [["Control", "q"]].
        GVariantBuilder keys;
        g_variant_builder_init(&keys, G_VARIANT_TYPE("as"));
        for (const auto& key : entry.shortcut) g_variant_builder_add(&keys, "s", key.c_str());
        GVariantBuilder combinations;
        g_variant_builder_init(&combinations, G_VARIANT_TYPE("aas"));
        g_variant_builder_add_value(&combinations, g_variant_builder_end(&keys));
        dbusmenu_menuitem_property_set_variant(item, DBUSMENU_MENUITEM_PROP_SHORTCUT,
                                               g_variant_builder_end(&combinations));
    }
    // The item owns a heap copy of the action. Setting a new one under the same key deletes the
    // one before, and the end of the item deletes the last.
    g_object_set_data_full(G_OBJECT(item), menuActionKey, new std::function<void()>(entry.action),
                           [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// All subscriptions made here end in onHostsMayHaveChanged and differ only in what the bus lets
// through. arg0 has to equal the signal's first argument, unless the flags make it a namespace
// that the argument lies in.
guint subscribe(GDBusConnection* connection, const char* sender, const char* interface, const char* member,
                const char* path, const char* arg0, GDBusSignalFlags flags,
                const std::shared_ptr<KavoStatusNotifierItem::State>& state) {
    return g_dbus_connection_signal_subscribe(connection, sender, interface, member, path, arg0, flags,
                                              busCallback<&onHostsMayHaveChanged>, weakData(state), freeWeakData);
}

// Keeps a handler registered for as long as its holder keeps this object. It refers to the State
// weakly, so it may outlive the item, and its end then has nothing to remove.
class HostObservation final : public KavoObservation {
public:
    HostObservation(WeakState state, int id) : state_(std::move(state)), id_(id) {}
    ~HostObservation() override {
        if (auto state = state_.lock()) state->hostObservers.erase(id_);
    }

private:
    WeakState state_;
    int id_;
};

}  // namespace

void KavoStatusNotifierItem::State::announceToWatcher(const std::shared_ptr<State>& self, int attempt) {
    // The callers do not check these conditions themselves. A call that comes too early is dropped
    // without being remembered, because the event that fulfils the last condition calls again.
    if (!installed || !ownsName || !watcherPresent) return;
    g_dbus_connection_call(connection, watcherName, watcherPath, "org.kde.StatusNotifierWatcher",
                           "RegisterStatusNotifierItem", g_variant_new("(s)", busName.c_str()), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, busCallback<&onAnnouncementAnswered>,
                           new Announcement{self, busName, attempt});
}

void KavoStatusNotifierItem::State::refreshHostAvailability(const std::shared_ptr<State>& self) {
    if (!watcherPresent) {
        setHostAvailable(false);
        return;
    }
    // Only the question is sent here. hostAvailable keeps its last value until
    // onHostPropertyAnswered brings the reply.
    g_dbus_connection_call(connection, watcherName, watcherPath, propertiesInterface, "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           busCallback<&onHostPropertyAnswered>, weakData(self));
}

void KavoStatusNotifierItem::State::setHostAvailable(bool available) {
    // Several signals can report the same change, each followed by a question; equal answers stop
    // here.
    if (hostAvailable == available) return;
    hostAvailable = available;
    auto observers = hostObservers;  // a handler may end its own observation
    for (auto& [id, handler] : observers) handler(available);
}

void KavoStatusNotifierItem::State::emit(const char* signal, GVariant* parameters) {
    // Without a watcher no host knows the item; the one that comes with it reads everything then.
    if (!installed || !watcherPresent) {
        // The parameters arrive floating and would normally be taken over by the call below.
        // Sinking turns the floating reference into an owned one, which can then be dropped.
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return;
    }
    // A null destination sends the signal to every listener, and the call takes over the floating
    // parameters.
    g_dbus_connection_emit_signal(connection, nullptr, objectPath, itemInterface, signal, parameters, nullptr);
}

const std::vector<KavoTrayIconPixmap>& KavoStatusNotifierItem::State::iconPixmaps() {
    // No value means not drawn yet, an empty list means that there is nothing to draw. Keeping
    // these apart stops an item without a drawn image from being worked out again at each read.
    if (!drawnPixmaps) {
        const auto& drawn = appearance.drawnIcon;
        drawnPixmaps = drawn && drawn->draw ? drawn->draw() : std::vector<KavoTrayIconPixmap>{};
    }
    return *drawnPixmaps;
}

void KavoStatusNotifierItem::State::showMenu() {
    if (!menuRoot) return;
    // An entry keeps its item, and so its id, while the kind at its place stays: a host that
    // still holds the previous layout sends clicks with the ids it knows.
    for (std::size_t index = 0; index < menuEntries.size(); ++index) {
        const auto& entry = menuEntries[index];
        // Null beyond the last existing item, as for every entry right after install, when the
        // root is still empty.
        auto* existing =
            static_cast<DbusmenuMenuitem*>(g_list_nth_data(dbusmenu_menuitem_get_children(menuRoot), index));
        // Only the kind decides whether an item is reused. Going from Open, Quit to Open,
        // separator, Quit updates the item at 0, replaces the one at 1 with a separator and adds a
        // new item for Quit at 2.
        if (existing && isSeparatorItem(existing) == entry.isSeparator()) {
            if (!entry.isSeparator()) showMenuEntry(existing, entry);
            continue;
        }
        if (existing) dbusmenu_menuitem_child_delete(menuRoot, existing);
        DbusmenuMenuitem* item = newMenuItem(entry.isSeparator());
        if (!entry.isSeparator()) showMenuEntry(item, entry);
        dbusmenu_menuitem_child_add_position(menuRoot, item, index);
        // The root holds a reference of its own by now, so the one from newMenuItem is given up.
        g_object_unref(item);
    }
    // Removes what is left beyond the last entry, fetching the list anew since each deletion
    // changes it. With three items and one entry, the item at 1 goes, then the one that moved up
    // to 1, and then the lookup gives null.
    while (GList* last = g_list_nth(dbusmenu_menuitem_get_children(menuRoot), menuEntries.size()))
        dbusmenu_menuitem_child_delete(menuRoot, static_cast<DbusmenuMenuitem*>(last->data));
}

KavoStatusNotifierItem::KavoStatusNotifierItem() : state_(std::make_shared<State>()) {
    // The process's shared session connection, where the menu library exports too; none without a bus.
    state_->connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // The item still works without a bus as a plain store: setters keep their values, install does
    // nothing and no host is ever reported.
    if (!state_->connection) return;
    auto* connection = state_->connection;
    const auto notSpecific = G_DBUS_SIGNAL_FLAGS_NONE;
    for (const char* member : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        state_->subscriptions.push_back(subscribe(connection, watcherName, "org.kde.StatusNotifierWatcher", member,
                                                  watcherPath, nullptr, notSpecific, state_));
    // The first argument of PropertiesChanged is the interface concerned; matching it keeps
    // changes to the watcher's other interfaces out.
    state_->subscriptions.push_back(subscribe(connection, watcherName, propertiesInterface, "PropertiesChanged",
                                              watcherPath, "org.kde.StatusNotifierWatcher", notSpecific, state_));
    for (const auto& [space, prefix] : hostNames)
        state_->subscriptions.push_back(subscribe(connection, "org.freedesktop.DBus", "org.freedesktop.DBus",
                                                  "NameOwnerChanged", "/org/freedesktop/DBus", space,
                                                  G_DBUS_SIGNAL_FLAGS_MATCH_ARG0_NAMESPACE, state_));
    // Watching also reports the state at the start: one of the two callbacks follows even if
    // nothing changes, so a watcher that was running before is noticed too.
    state_->watcherWatchID = g_bus_watch_name_on_connection(
        connection, watcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, busCallback<&onWatcherAppeared>,
        busCallback<&onWatcherVanished>, weakData(state_), freeWeakData);
}

KavoStatusNotifierItem::~KavoStatusNotifierItem() {
    // This comes before the connection is released, because giving up the name and the exported
    // object still needs it.
    remove();
    if (!state_->connection) return;
    g_bus_unwatch_name(state_->watcherWatchID);
    for (guint subscription : state_->subscriptions)
        g_dbus_connection_signal_unsubscribe(state_->connection, subscription);
    g_object_unref(state_->connection);
    state_->connection = nullptr;
}

void KavoStatusNotifierItem::install() {
    auto& state = *state_;
    if (state.installed || !state.connection) return;
    static int installations = 0;
    // The counter is shared by all items of the process, so no two installations get the same
    // name: the second one in process 4321 is org.kde.StatusNotifierItem-4321-2.
    state.busName = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" + std::to_string(++installations);
    // The null entry is the property setter, which is not needed as every property in the
    // description is read only.
    static const GDBusInterfaceVTable vtable = {busCallback<&onMethodCall>, busCallback<&onGetProperty>, nullptr, {}};
    // The object and the menu are exported before the name is requested: owning the name sets off
    // the announcement, and a host may read both as soon as it hears of the item.
    state.objectRegistrationID = g_dbus_connection_register_object(state.connection, objectPath, itemInterfaceInfo(),
                                                                   &vtable, weakData(state_), freeWeakData, nullptr);
    state.menuServer = dbusmenu_server_new(menuPath);
    state.menuRoot = dbusmenu_menuitem_new();
    dbusmenu_server_set_root(state.menuServer, state.menuRoot);
    state.installed = true;
    state.showMenu();
    // This only requests the name; onNameAcquired follows later and announces the item.
    // DO_NOT_QUEUE makes the bus refuse a name that is taken instead of lining up for it, and the
    // item then stays unannounced.
    state.nameOwnerID = g_bus_own_name_on_connection(state.connection, state.busName.c_str(),
                                                     G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, busCallback<&onNameAcquired>,
                                                     busCallback<&onNameLost>, weakData(state_), freeWeakData);
}

void KavoStatusNotifierItem::remove() {
    auto& state = *state_;
    if (!state.installed) return;
    // Letting the name go is what tells the watcher and the host that the item has left.
    g_bus_unown_name(state.nameOwnerID);
    // The id is 0 if the object could not be registered, and there is nothing to take back then.
    if (state.objectRegistrationID) g_dbus_connection_unregister_object(state.connection, state.objectRegistrationID);
    g_object_unref(state.menuServer);
    g_object_unref(state.menuRoot);
    state.nameOwnerID = state.objectRegistrationID = 0;
    state.menuServer = nullptr;
    state.menuRoot = nullptr;
    // Resetting these also ends a retry still waiting on its timer: its busName no longer matches,
    // and announceToWatcher returns for an item that is not installed.
    state.ownsName = false;
    state.installed = false;
    state.busName.clear();
}

bool KavoStatusNotifierItem::isInstalled() const { return state_->installed; }

std::string KavoStatusNotifierItem::busName() const { return state_->busName; }

void KavoStatusNotifierItem::setAppearance(const KavoTrayItemAppearance& appearance) {
    auto& state = *state_;
    // The new look is stored before any signal goes out. Apart from NewStatus the signals carry no
    // value, so hosts come back to read the properties and have to find the new ones.
    const KavoTrayItemAppearance before = std::exchange(state.appearance, appearance);
    if (before.iconName != appearance.iconName || before.drawnIcon != appearance.drawnIcon) {
        // Dropping the pixels is enough, as iconPixmaps draws again at the next request. Both
        // signals follow because the normal and the attention icon return the same image.
        state.drawnPixmaps.reset();
        state.emit("NewIcon");
        state.emit("NewAttentionIcon");
    }
    if (before.title != appearance.title) state.emit("NewTitle");
    if (before.tooltip != appearance.tooltip) state.emit("NewToolTip");
    if (before.needsAttention != appearance.needsAttention)
        state.emit("NewStatus", g_variant_new("(s)", appearance.needsAttention ? "NeedsAttention" : "Active"));
}

void KavoStatusNotifierItem::setMenu(std::vector<KavoTrayMenuEntry> entries) {
    state_->menuEntries = std::move(entries);
    state_->showMenu();
}

void KavoStatusNotifierItem::setActivationHandler(ActivationHandler handler) {
    state_->activationHandler = std::move(handler);
}

bool KavoStatusNotifierItem::isHostAvailable() const { return state_->hostAvailable; }

std::unique_ptr<KavoObservation> KavoStatusNotifierItem::observeHostAvailability(
    std::function<void(bool available)> handler) {
    // The handler is not called with the present value, only with later changes; isHostAvailable
    // gives the value to start from.
    const int id = state_->nextObserverID++;
    state_->hostObservers.emplace(id, std::move(handler));
    return std::make_unique<HostObservation>(state_, id);
}

}  // namespace vorn
