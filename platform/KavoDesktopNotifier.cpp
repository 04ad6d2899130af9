#include "platform/KavoDesktopNotifier.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Services/KavoApplicationID.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/System/MainThread.hpp"

namespace vorn {
namespace {

constexpr const char* busName = "org.freedesktop.Notifications";
constexpr const char* objectPath = "/org/freedesktop/Notifications";
constexpr const char* interfaceName = "org.freedesktop.Notifications";
constexpr const char* defaultAction = "default";

}  // namespace

// The server's answers to Notify, taken on the bus's worker thread as they arrive: an answer
// handed to the main loop would cost it a turn of its own for every notification. The main loop
// reads them when it next needs an id: before a notification, a click or a closing (the server
// answers a call before it tells of that notification), or when a notification waits for one.
struct NotifyAnswers {
    std::mutex mutex;
    std::set<guint32> expected;                         // serials of our calls not answered yet
    std::map<guint32, std::optional<guint32>> arrived;  // by serial; no id when the server refused
    std::set<guint32> awaited;                          // answers the main loop waits for
    std::weak_ptr<KavoDesktopNotifier::State> state;
};

struct KavoDesktopNotifier::State {
    enum class Capabilities { unknown, asking, known };

    GDBusConnection* connection = nullptr;
    Capabilities capabilities = Capabilities::unknown;
    bool bodyMarkup = false;
    std::vector<KavoNativeNotification> waitingForCapabilities;
    std::map<guint32, std::string> serviceByNotificationID;
    // The server's id of each replacement key's notification. While the server has not yet
    // answered for a key, a later notification of that key waits (only the newest), so it
    // replaces the right one.
    struct Keyed {
        guint32 id = 0;
        std::optional<guint32> awaitedSerial;
        std::optional<KavoNativeNotification> next;
    };
    std::map<std::string, Keyed> byReplacementKey;
    // Our Notify calls the server has not answered, by serial, as far as the main loop knows.
    struct Sent {
        std::string serviceID;
        std::string replacementKey;
    };
    std::map<guint32, Sent> sent;
    std::shared_ptr<NotifyAnswers> answers = std::make_shared<NotifyAnswers>();
    guint answerFilter = 0;
    ActivationHandler activationHandler;
    guint actionSubscription = 0;
    guint closedSubscription = 0;

    void send(const KavoNativeNotification& notification, const std::shared_ptr<State>& self);
    void takeAnswers(const std::shared_ptr<State>& self);
    void awaitAnswer(guint32 serial);
    void answered(const std::string& replacementKey, std::optional<guint32> id, const std::shared_ptr<State>& self);
    void closed(guint32 id);
};

namespace {

using WeakState = std::weak_ptr<KavoDesktopNotifier::State>;

std::string escapeMarkup(const std::string& text) {
    gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string result(escaped);
    g_free(escaped);
    return result;
}

void onActionInvoked(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                     gpointer data) {
    auto state = static_cast<WeakState*>(data)->lock();
    if (!state || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
    state->takeAnswers(state);
    guint32 id = 0;
    const gchar* action = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &action);
    auto found = state->serviceByNotificationID.find(id);
    if (found == state->serviceByNotificationID.end() || std::string(action) != defaultAction) return;
    const std::string serviceID = found->second;
    state->serviceByNotificationID.erase(found);
    if (state->activationHandler) state->activationHandler(serviceID);
}

void onNotificationClosed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                          GVariant* parameters, gpointer data) {
    auto state = static_cast<WeakState*>(data)->lock();
    if (!state || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) return;
    state->takeAnswers(state);
    guint32 id = 0, reason = 0;
    g_variant_get(parameters, "(uu)", &id, &reason);
    state->closed(id);
}

void takeAnswersOnTheMainLoop(const std::shared_ptr<NotifyAnswers>& answers) {
    MainThread::post([weak = answers->state] {
        if (auto state = weak.lock()) state->takeAnswers(state);
    });
}

// Takes `message` when it answers one of our Notify calls; gives it back untouched otherwise.
GDBusMessage* takeNotifyAnswer(GDBusMessage* message, gboolean incoming, gpointer data) {
    const auto type = g_dbus_message_get_message_type(message);
    if (!incoming || (type != G_DBUS_MESSAGE_TYPE_METHOD_RETURN && type != G_DBUS_MESSAGE_TYPE_ERROR)) return message;
    auto& answers = *static_cast<std::shared_ptr<NotifyAnswers>*>(data);
    const guint32 serial = g_dbus_message_get_reply_serial(message);
    std::optional<guint32> id;
    GVariant* body = g_dbus_message_get_body(message);
    if (type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN && body && g_variant_is_of_type(body, G_VARIANT_TYPE("(u)"))) {
        guint32 given = 0;
        g_variant_get(body, "(u)", &given);
        id = given;
    }
    {
        std::lock_guard lock(answers->mutex);
        if (!answers->expected.erase(serial)) return message;
        answers->arrived.emplace(serial, id);
        if (answers->awaited.erase(serial)) takeAnswersOnTheMainLoop(answers);
    }
    // No one else waits for it: GDBus would only look it up and drop it.
    g_object_unref(message);
    return nullptr;
}

// On the bus's worker thread, for every message that reaches the connection. A failure hands the
// message on, so that no other caller's answer is lost with it.
GDBusMessage* filterAnswers(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    return ExceptionBarrier::run("notifications-bus", message,
                                 [&] { return takeNotifyAnswer(message, incoming, data); });
}

void onCapabilitiesAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    using Capabilities = KavoDesktopNotifier::State::Capabilities;
    std::unique_ptr<WeakState> weak(static_cast<WeakState*>(data));
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    auto state = weak->lock();
    if (!state || !state->connection) {
        if (reply) g_variant_unref(reply);
        return;
    }
    const bool answered = reply != nullptr;
    state->bodyMarkup = false;
    if (answered) {
        GVariantIter* iter = nullptr;
        const gchar* capability = nullptr;
        g_variant_get(reply, "(as)", &iter);
        while (g_variant_iter_loop(iter, "&s", &capability))
            if (std::string(capability) == "body-markup") state->bodyMarkup = true;
        g_variant_iter_free(iter);
        g_variant_unref(reply);
    }
    // Without an answer the next notification asks again.
    state->capabilities = answered ? Capabilities::known : Capabilities::unknown;
    auto waiting = std::exchange(state->waitingForCapabilities, {});
    for (const auto& notification : waiting) state->send(notification, state);
}

// Every answer and signal of the notification server reaches us through GDBus's C frames.
template <auto callback>
constexpr auto busCallback = ExceptionBarrier::guarded<"notifications-bus", callback>;

guint subscribe(GDBusConnection* connection, const char* member, GDBusSignalCallback callback,
                const std::shared_ptr<KavoDesktopNotifier::State>& state) {
    return g_dbus_connection_signal_subscribe(connection, busName, interfaceName, member, objectPath, nullptr,
                                              G_DBUS_SIGNAL_FLAGS_NONE, callback, new WeakState(state),
                                              [](gpointer data) { delete static_cast<WeakState*>(data); });
}

}  // namespace

void KavoDesktopNotifier::State::send(const KavoNativeNotification& notification, const std::shared_ptr<State>& self) {
    guint32 replaces = 0;
    if (!notification.replacementKey.empty()) {
        auto& keyed = byReplacementKey[notification.replacementKey];
        if (keyed.awaitedSerial) {
            if (!keyed.next) awaitAnswer(*keyed.awaitedSerial);
            keyed.next = notification;
            return;
        }
        replaces = keyed.id;
    }

    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&actions, "s", defaultAction);
    g_variant_builder_add(&actions, "s", "");

    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(kavoApplicationID));
    if (notification.playsSound)
        g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string("message-new-instant"));
    else
        g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));

    const std::string body = bodyMarkup ? escapeMarkup(notification.body) : notification.body;
    GDBusMessage* message = g_dbus_message_new_method_call(busName, objectPath, interfaceName, "Notify");
    g_dbus_message_set_body(message, g_variant_new("(susssasa{sv}i)", "VornKavo", replaces, kavoApplicationID,
                                                   notification.title.c_str(), body.c_str(), &actions, &hints, -1));
    guint32 serial = 0;
    bool queued = false;
    {
        // Held until the serial is expected, so that its answer cannot pass the filter unseen.
        std::lock_guard lock(answers->mutex);
        queued = g_dbus_connection_send_message(connection, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE, &serial, nullptr);
        if (queued) answers->expected.insert(serial);
    }
    g_object_unref(message);
    if (!queued) {
        // A closed connection: nothing is shown, and a notification waiting on this one goes the same way.
        answered(notification.replacementKey, std::nullopt, self);
        return;
    }
    sent.emplace(serial, Sent{notification.serviceID, notification.replacementKey});
    if (!notification.replacementKey.empty()) byReplacementKey[notification.replacementKey].awaitedSerial = serial;
}

void KavoDesktopNotifier::State::takeAnswers(const std::shared_ptr<State>& self) {
    std::map<guint32, std::optional<guint32>> arrived;
    {
        std::lock_guard lock(answers->mutex);
        arrived.swap(answers->arrived);
    }
    for (const auto& [serial, id] : arrived) {
        auto found = sent.find(serial);
        if (found == sent.end()) continue;
        const Sent call = std::move(found->second);
        sent.erase(found);
        if (id) serviceByNotificationID[*id] = call.serviceID;
        answered(call.replacementKey, id, self);
    }
}

void KavoDesktopNotifier::State::awaitAnswer(guint32 serial) {
    std::lock_guard lock(answers->mutex);
    if (answers->expected.contains(serial))
        answers->awaited.insert(serial);
    else
        takeAnswersOnTheMainLoop(answers);  // it arrived after the main loop last looked
}

void KavoDesktopNotifier::State::answered(const std::string& replacementKey, std::optional<guint32> id,
                                          const std::shared_ptr<State>& self) {
    auto keyed = byReplacementKey.find(replacementKey);
    if (keyed == byReplacementKey.end()) return;
    keyed->second.awaitedSerial.reset();
    if (id) keyed->second.id = *id;
    if (auto next = std::exchange(keyed->second.next, std::nullopt))
        send(*next, self);
    else if (keyed->second.id == 0)
        byReplacementKey.erase(keyed);
}

void KavoDesktopNotifier::State::closed(guint32 id) {
    serviceByNotificationID.erase(id);
    // A closed notification is gone: the next one of its key appears anew.
    for (auto keyed = byReplacementKey.begin(); keyed != byReplacementKey.end();) {
        if (keyed->second.id == id && !keyed->second.awaitedSerial) {
            keyed = byReplacementKey.erase(keyed);
            continue;
        }
        if (keyed->second.id == id) keyed->second.id = 0;
        ++keyed;
    }
}

KavoDesktopNotifier::KavoDesktopNotifier(GDBusConnection* connection) : state_(std::make_shared<State>()) {
    if (!connection) return;
    state_->connection = G_DBUS_CONNECTION(g_object_ref(connection));
    state_->answers->state = state_;
    state_->answerFilter =
        g_dbus_connection_add_filter(connection, filterAnswers, new std::shared_ptr<NotifyAnswers>(state_->answers),
                                     [](gpointer data) { delete static_cast<std::shared_ptr<NotifyAnswers>*>(data); });
    state_->actionSubscription = subscribe(connection, "ActionInvoked", busCallback<&onActionInvoked>, state_);
    state_->closedSubscription =
        subscribe(connection, "NotificationClosed", busCallback<&onNotificationClosed>, state_);
}

KavoDesktopNotifier::~KavoDesktopNotifier() {
    if (!state_->connection) return;
    g_dbus_connection_signal_unsubscribe(state_->connection, state_->actionSubscription);
    g_dbus_connection_signal_unsubscribe(state_->connection, state_->closedSubscription);
    g_dbus_connection_remove_filter(state_->connection, state_->answerFilter);
    g_object_unref(state_->connection);
    state_->connection = nullptr;
}

void KavoDesktopNotifier::setActivationHandler(ActivationHandler handler) {
    state_->activationHandler = std::move(handler);
}

void KavoDesktopNotifier::post(const KavoNativeNotification& notification) {
    if (!state_->connection) return;
    if (state_->capabilities == State::Capabilities::known) {
        state_->takeAnswers(state_);
        state_->send(notification, state_);
        return;
    }
    // The first notification waits for the server's capabilities, so markup is known before any body goes out.
    state_->waitingForCapabilities.push_back(notification);
    if (state_->capabilities == State::Capabilities::asking) return;
    state_->capabilities = State::Capabilities::asking;
    g_dbus_connection_call(state_->connection, busName, objectPath, interfaceName, "GetCapabilities", nullptr,
                           G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           busCallback<&onCapabilitiesAnswered>, new WeakState(state_));
}

}  // namespace vorn
