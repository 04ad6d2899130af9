/*
 * Checks desktop notifications against a mock notification server on a private session bus. A test
 * posts through the notifier, reads back the Notify calls the mock recorded, and plays the
 * server's part by having the mock emit ActionInvoked or NotificationClosed. Replies and signals
 * reach the notifier through the main context, so a test has to iterate it, or wait for the bus to
 * have delivered everything, before it judges the outcome. The expected ids rest on the mock
 * numbering notifications from 1 in the order it receives them.
 */
#include "platform/KavoDesktopNotifier.hpp"

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using vorn::test::iterateMainContextUntil;

constexpr const char* notificationsPath = "/org/freedesktop/Notifications";

// What the tests look at in one Notify call. It owns a reference to the hints, which its
// destructor drops, so copying is disabled: two copies would release the same reference twice.
struct ReceivedNotify {
    guint32 replacesID = 0;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
    GVariant* hints = nullptr;  // a{sv}

    ReceivedNotify() = default;
    ReceivedNotify(const ReceivedNotify&) = delete;
    ReceivedNotify& operator=(const ReceivedNotify&) = delete;
    ~ReceivedNotify() {
        if (hints) g_variant_unref(hints);
    }
    // Tells an absent hint from a false one: nullopt when the key is missing or its value is not a
    // boolean. The hints must have been filled in by waitForNotify() first.
    std::optional<bool> booleanHint(const char* key) const {
        gboolean value = FALSE;
        if (!g_variant_lookup(hints, key, "b", &value)) return std::nullopt;
        return value != FALSE;
    }
};

class KavoDesktopNotifierTest : public ::testing::Test {
protected:
    // The parameters are JSON for the mock's template; without them the template's defaults hold.
    // A test calls this itself rather than SetUp() doing so, since one of them needs a bus without
    // a server first.
    void startServer(const std::string& parameters = {}) {
        ASSERT_TRUE(bus_.ok());
        ASSERT_TRUE(bus_.startMock("notification_daemon", "org.freedesktop.Notifications", parameters));
    }

    // The Notify calls the mock server recorded, oldest first.
    std::vector<GVariant*> notifyCalls() {
        // Asks the mock for its log of calls named Notify. The reply holds one array of
        // (timestamp, arguments) entries, with each argument boxed in a variant of its own.
        GVariant* reply =
            g_dbus_connection_call_sync(bus_.connection(), "org.freedesktop.Notifications", notificationsPath,
                                        "org.freedesktop.DBus.Mock", "GetMethodCalls", g_variant_new("(s)", "Notify"),
                                        G_VARIANT_TYPE("(a(tav))"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        std::vector<GVariant*> calls;
        // A failed call counts as no calls yet, so a poll in waitForNotify() just asks again.
        if (!reply) return calls;
        GVariant* list = g_variant_get_child_value(reply, 0);
        for (gsize i = 0; i < g_variant_n_children(list); ++i) {
            GVariant* entry = g_variant_get_child_value(list, i);
            // Child 1 is the argument array; child 0, the timestamp, is not needed. The child is a
            // reference of its own, so it outlives the entry, list and reply released here, and
            // the caller must unref each element.
            calls.push_back(g_variant_get_child_value(entry, 1));
            g_variant_unref(entry);
        }
        g_variant_unref(list);
        g_variant_unref(reply);
        return calls;
    }

    // Waits until at least `count` Notify calls are recorded in all, not since the last wait, and
    // unpacks the newest into `last`. `count` must be at least 1, since the last element is read.
    // Pass a fresh ReceivedNotify each time: actions are appended, and hints are overwritten
    // without releasing earlier ones.
    void waitForNotify(size_t count, ReceivedNotify& last) {
        std::vector<GVariant*> calls;
        ASSERT_TRUE(iterateMainContextUntil([&] {
            // Each poll fetches the whole log anew, so the references from the round before are
            // dropped first. The last round's are kept for reading below and released at the end.
            for (auto* c : calls) g_variant_unref(c);
            calls = notifyCalls();
            return calls.size() >= count;
        }));
        GVariant* args = calls.back();
        // Takes argument i out of its variant box. The caller owns the result.
        auto child = [&](gsize i) {
            GVariant* boxed = g_variant_get_child_value(args, i);
            GVariant* inner = g_variant_get_variant(boxed);
            g_variant_unref(boxed);
            return inner;
        };
        // Positions follow the Notify signature: 0 application name, 1 replaces_id, 2 icon, 3
        // summary, 4 body, 5 actions, 6 hints.
        GVariant* replaces = child(1);
        last.replacesID = g_variant_get_uint32(replaces);
        g_variant_unref(replaces);
        GVariant* summary = child(3);
        GVariant* body = child(4);
        GVariant* actions = child(5);
        last.summary = g_variant_get_string(summary, nullptr);
        last.body = g_variant_get_string(body, nullptr);
        for (gsize i = 0; i < g_variant_n_children(actions); ++i) {
            GVariant* action = g_variant_get_child_value(actions, i);
            last.actions.emplace_back(g_variant_get_string(action, nullptr));
            g_variant_unref(action);
        }
        // Not released here with the others: this reference passes to `last`.
        last.hints = child(6);
        g_variant_unref(summary);
        g_variant_unref(body);
        g_variant_unref(actions);
        for (auto* c : calls) g_variant_unref(c);
    }

    // Makes the mock emit a signal of the notifications interface. `arguments` is a tuple, usually
    // fresh from g_variant_new(), and is consumed. The call returns once the mock has answered;
    // the tests still have to iterate the main context for the notifier to act on the signal.
    void serverEmits(const char* member, GVariant* arguments) {
        GVariantBuilder args;
        g_variant_builder_init(&args, G_VARIANT_TYPE("av"));
        for (gsize i = 0; i < g_variant_n_children(arguments); ++i) {
            GVariant* value = g_variant_get_child_value(arguments, i);
            g_variant_builder_add(&args, "v", value);
            g_variant_unref(value);
        }
        const gchar* signature = g_variant_get_type_string(arguments);
        // EmitSignal wants the bare argument types, so the tuple's parentheses are cut off: "(us)"
        // has four characters, and the two from index 1 give "us".
        std::string inner(signature + 1, std::string(signature).size() - 2);
        // Sinking the floating reference and dropping it frees the tuple. The signature points
        // into it, so this must come after the copy into `inner`; the boxed values hold references
        // of their own.
        g_variant_unref(g_variant_ref_sink(arguments));
        GVariant* reply = g_dbus_connection_call_sync(
            bus_.connection(), "org.freedesktop.Notifications", notificationsPath, "org.freedesktop.DBus.Mock",
            "EmitSignal", g_variant_new("(sssav)", "org.freedesktop.Notifications", member, inner.c_str(), &args),
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        ASSERT_NE(reply, nullptr);
        g_variant_unref(reply);
    }

    // Each test gets a fixture object of its own, and with it a fresh bus and mock, so logs and
    // numbering start over.
    vorn::test::PrivateSessionBus bus_;
};

TEST_F(KavoDesktopNotifierTest, PostsWithDefaultActionAndEscapesBodyForMarkupServers) {
    startServer();  // the template's default capabilities include body-markup
    vorn::KavoDesktopNotifier notifier(bus_.connection());
    notifier.post({"Team · <Alice>", "<b>hi</b> & \"bye\"", true, "7C2D0B8E-5A43-4B3F-9A51-2F1B0E6D8C11"});
    ReceivedNotify received;
    waitForNotify(1, received);
    EXPECT_EQ(received.summary, "Team · <Alice>");  // the summary is never markup
    EXPECT_EQ(received.body, "&lt;b&gt;hi&lt;/b&gt; &amp; &quot;bye&quot;");
    ASSERT_FALSE(received.actions.empty());
    EXPECT_EQ(received.actions.front(), "default");
    // The post asked for sound, so the hint must be absent altogether, not merely false.
    EXPECT_FALSE(received.booleanHint("suppress-sound").has_value());
}

TEST_F(KavoDesktopNotifierTest, PlainServersGetTheBodyAsWrittenAndSilenceIsAHint) {
    // Leaves body-markup out of the capabilities, so escaping would show the user literal
    // entities.
    startServer(R"({"capabilities": "body actions"})");
    vorn::KavoDesktopNotifier notifier(bus_.connection());
    notifier.post({"Mail", "a < b & c", false, "7C2D0B8E-5A43-4B3F-9A51-2F1B0E6D8C11"});
    ReceivedNotify received;
    waitForNotify(1, received);
    EXPECT_EQ(received.body, "a < b & c");
    EXPECT_EQ(received.booleanHint("suppress-sound"), std::optional<bool>(true));
}

TEST_F(KavoDesktopNotifierTest, ADefaultActionNamesTheServiceOfThatNotification) {
    startServer();
    vorn::KavoDesktopNotifier notifier(bus_.connection());
    std::vector<std::string> activated;
    notifier.setActivationHandler([&](const std::string& id) { activated.push_back(id); });
    notifier.post({"A", "first", true, "AAAAAAAA-0000-4000-8000-000000000001"});
    notifier.post({"B", "second", true, "BBBBBBBB-0000-4000-8000-000000000002"});
    ReceivedNotify received;
    waitForNotify(2, received);
    ASSERT_TRUE(bus_.everyMessageArrivedFrom("org.freedesktop.Notifications"));  // the ids come with Notify's replies

    // The mock numbers notifications from 1. Another action or an unknown id is ignored.
    serverEmits("ActionInvoked", g_variant_new("(us)", 2u, "reply"));
    serverEmits("ActionInvoked", g_variant_new("(us)", 99u, "default"));
    serverEmits("ActionInvoked", g_variant_new("(us)", 2u, "default"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return !activated.empty(); }));
    // Waits on after the first activation, so that a wrong one from the two ignored signals would
    // be in the list as well.
    ASSERT_TRUE(bus_.everyMessageArrivedFrom("org.freedesktop.Notifications"));
    EXPECT_EQ(activated, std::vector<std::string>{"BBBBBBBB-0000-4000-8000-000000000002"});

    // A closed notification is forgotten: a late click on it does nothing.
    serverEmits("NotificationClosed", g_variant_new("(uu)", 1u, 2u));
    serverEmits("ActionInvoked", g_variant_new("(us)", 1u, "default"));
    ASSERT_TRUE(bus_.everyMessageArrivedFrom("org.freedesktop.Notifications"));
    EXPECT_EQ(activated.size(), 1u);
}

// Many notifications out before the server answered any: each click, and each closing, finds the
// notification the server numbered, whichever order the clicks come in.
TEST_F(KavoDesktopNotifierTest, EveryNotificationOfABurstIsKnownByTheIdTheServerGaveIt) {
    startServer();
    vorn::KavoDesktopNotifier notifier(bus_.connection());
    std::vector<std::string> activated;
    notifier.setActivationHandler([&](const std::string& id) { activated.push_back(id); });
    const auto service = [](int i) { return "SERVICE-" + std::to_string(i); };
    notifier.post({"First", "m", true, service(1), "item-1"});
    ReceivedNotify first;
    // A failed ASSERT inside the helper only leaves the helper; this wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(waitForNotify(1, first));
    constexpr int burst = 12;
    // Odd notifications carry a key of their own, such as item-3, and even ones carry none. No key
    // is shared, so nothing is replaced and all 12 reach the server as separate Notify calls.
    for (int i = 2; i <= burst; ++i)
        notifier.post({"Person", "m", true, service(i), i % 2 ? "item-" + std::to_string(i) : std::string()});
    ReceivedNotify last;
    ASSERT_NO_FATAL_FAILURE(waitForNotify(burst, last));

    // Deliberately neither ascending nor descending: id 12 must give SERVICE-12, then id 3
    // SERVICE-3. The list is cleared after each click so that every round compares a single entry.
    for (guint32 id : {12u, 3u, 8u, 1u}) {
        serverEmits("ActionInvoked", g_variant_new("(us)", id, "default"));
        ASSERT_TRUE(iterateMainContextUntil([&] { return !activated.empty(); }));
        EXPECT_EQ(activated, std::vector<std::string>{service(static_cast<int>(id))});
        activated.clear();
    }
    serverEmits("NotificationClosed", g_variant_new("(uu)", 5u, 2u));
    serverEmits("ActionInvoked", g_variant_new("(us)", 5u, "default"));
    // Sent after the click on the closed notification 5, so once 7 is activated that click has had
    // its chance and must have left nothing.
    serverEmits("ActionInvoked", g_variant_new("(us)", 7u, "default"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return !activated.empty(); }));
    ASSERT_TRUE(bus_.everyMessageArrivedFrom("org.freedesktop.Notifications"));
    EXPECT_EQ(activated, std::vector<std::string>{service(7)});
}

TEST_F(KavoDesktopNotifierTest, ANotificationReplacesTheOneOfItsKeyWhileThatIsShown) {
    startServer();
    vorn::KavoDesktopNotifier notifier(bus_.connection());
    std::vector<std::string> activated;
    notifier.setActivationHandler([&](const std::string& id) { activated.push_back(id); });
    const std::string ann = "AAAAAAAA-0000-4000-8000-000000000001", bob = "BBBBBBBB-0000-4000-8000-000000000002";
    // All three before the server has named the first: only the newest follows it, in its place.
    notifier.post({"Ann", "one", true, ann, "item-1"});
    notifier.post({"Ann", "two", true, ann, "item-1"});
    notifier.post({"Ann", "three", true, ann, "item-1"});
    ReceivedNotify received;
    // Three posts make only two calls: "one", then "three". "two" was overtaken while the first
    // still waited for its id.
    ASSERT_NO_FATAL_FAILURE(waitForNotify(2, received));
    EXPECT_EQ(received.body, "three");
    EXPECT_EQ(received.replacesID, 1u);  // the mock numbers notifications from 1

    notifier.post({"Bob", "other", true, bob, "item-2"});
    ReceivedNotify other;
    // Bob's is the third call in the log, as "two" was never sent. His key differs from Ann's, so
    // it replaces nothing.
    ASSERT_NO_FATAL_FAILURE(waitForNotify(3, other));
    EXPECT_EQ(other.body, "other");
    EXPECT_EQ(other.replacesID, 0u);

    // Once the user closed Ann's notification, her next one appears anew. Bob's click, which
    // the server sends after the closing, tells that the closing has arrived.
    serverEmits("NotificationClosed", g_variant_new("(uu)", 1u, 2u));
    // Bob's id is 2, because "three" took over id 1 instead of using up a new number.
    serverEmits("ActionInvoked", g_variant_new("(us)", 2u, "default"));
    ASSERT_TRUE(iterateMainContextUntil([&] { return !activated.empty(); }));
    notifier.post({"Ann", "four", true, ann, "item-1"});
    ReceivedNotify fresh;
    ASSERT_NO_FATAL_FAILURE(waitForNotify(4, fresh));
    EXPECT_EQ(fresh.body, "four");
    EXPECT_EQ(fresh.replacesID, 0u);
}

TEST_F(KavoDesktopNotifierTest, WithoutAServerOrABusPostingIsQuiet) {
    ASSERT_TRUE(bus_.ok());
    {
        vorn::KavoDesktopNotifier notifier(bus_.connection());
        notifier.post({"A", "b", true, "AAAAAAAA-0000-4000-8000-000000000001"});
        notifier.post({"A", "c", true, "AAAAAAAA-0000-4000-8000-000000000001"});
        // Keeps the notifier alive until the refusals are in, so that it is the one handling them.
        ASSERT_TRUE(bus_.everyMessageArrivedFrom("org.freedesktop.DBus"));  // the bus's refusals of the calls
    }
    vorn::KavoDesktopNotifier noBus(nullptr);
    noBus.post({"A", "b", true, "AAAAAAAA-0000-4000-8000-000000000001"});
    // A notifier destroyed with calls in flight must not be touched by their replies.
    {
        startServer();
        vorn::KavoDesktopNotifier shortLived(bus_.connection());
        shortLived.post({"A", "b", true, "AAAAAAAA-0000-4000-8000-000000000001"});
    }
    // Lets the reply to the destroyed notifier's call arrive while the test still runs, which is
    // when a callback into it would do harm.
    ASSERT_TRUE(bus_.everyMessageArrivedFrom("org.freedesktop.Notifications"));
}

}  // namespace
