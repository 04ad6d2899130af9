// A message in a background service, followed through the running application: a real page on a
// loopback server raises a web notification, and the user sees it in the rail, at the launcher, as a
// desktop notification and in the feed; opening it from the feed reads it; do-not-disturb and a
// snooze keep the desktop quiet while the feed still fills.

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoRailCornerMark.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Filled from the fourth and fifth arguments of a Notify call, which the desktop notification
// interface defines as the summary and the body.
struct DesktopNotification {
    std::string summary;
    std::string body;
};

// The notifications the mock notification server was asked to show, in order.
std::vector<DesktopNotification> desktopNotifications(GDBusConnection* bus) {
    std::vector<DesktopNotification> shown;
    // Blocks for at most 5000 milliseconds. A failed call gives null and so an empty list, which
    // looks the same as nothing shown; the steps that wait for a count simply ask again.
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                    "org.freedesktop.DBus.Mock", "GetMethodCalls", g_variant_new("(s)", "Notify"),
                                    G_VARIANT_TYPE("(a(tav))"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return shown;
    // The reply is a tuple holding one array. Each child fetched from a GVariant is a new
    // reference, which is why every level here has its own unref.
    GVariant* calls = g_variant_get_child_value(reply, 0);
    for (gsize i = 0; i < g_variant_n_children(calls); ++i) {
        GVariant* call = g_variant_get_child_value(calls, i);
        // Each recorded call pairs a time, child 0, with its list of arguments, child 1.
        GVariant* arguments = g_variant_get_child_value(call, 1);
        // Every argument is boxed in a variant of its own, so it takes two steps to reach the
        // string: the box, then its content.
        auto text = [arguments](gsize index) {
            GVariant* boxed = g_variant_get_child_value(arguments, index);
            GVariant* value = g_variant_get_variant(boxed);
            // Copied into a std::string before the unrefs, because the returned characters belong
            // to the GVariant.
            std::string result = g_variant_get_string(value, nullptr);
            g_variant_unref(value);
            g_variant_unref(boxed);
            return result;
        };
        shown.push_back({text(3), text(4)});
        g_variant_unref(arguments);
        g_variant_unref(call);
    }
    g_variant_unref(calls);
    g_variant_unref(reply);
    return shown;
}

// The counts the application announced for its launcher entry, in order.
class LauncherCounts {
public:
    // The subscription holds `this` as its user data, so the object must stay at one address until
    // it unsubscribes. Signals are delivered through the main context that was current here, so
    // counts arrive while that context is being run.
    explicit LauncherCounts(GDBusConnection* bus) : bus_(bus) {
        // No sender or object path is given, so an Update from any connection on the bus is
        // recorded; on a private bus the application's name need not be known beforehand.
        subscription_ = g_dbus_connection_signal_subscribe(
            bus, nullptr, "com.canonical.Unity.LauncherEntry", "Update", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
               gpointer self) {
                // The signal carries the application's identifier first and the dictionary of
                // properties second.
                GVariant* properties = g_variant_get_child_value(parameters, 1);
                // Both defaults stand when a key is absent or has another type, so an update
                // without a visible count is recorded as 0.
                gint64 count = 0;
                gboolean visible = FALSE;
                g_variant_lookup(properties, "count", "x", &count);
                g_variant_lookup(properties, "count-visible", "b", &visible);
                // A hidden count is stored as 0, as the user would see it: a count of 3 with
                // `count-visible` false becomes 0.
                static_cast<LauncherCounts*>(self)->counts_.push_back(visible ? count : 0);
                g_variant_unref(properties);
            },
            this, nullptr);
    }
    ~LauncherCounts() { g_dbus_connection_signal_unsubscribe(bus_, subscription_); }
    // A copy would end the same subscription a second time, while the callback still wrote to the
    // first object.
    LauncherCounts(const LauncherCounts&) = delete;
    LauncherCounts& operator=(const LauncherCounts&) = delete;

    // Empty until the first announcement, which keeps "nothing announced yet" apart from an
    // announced 0.
    std::optional<std::int64_t> last() const { return counts_.empty() ? std::nullopt : std::optional(counts_.back()); }

private:
    // Borrowed, not owned: the bus has to outlive this object, as the destructor still uses the
    // connection.
    GDBusConnection* bus_;
    guint subscription_ = 0;
    std::vector<std::int64_t> counts_;
};

// The messages the chat page's server lists, as JSON.
std::string messagesJSON(const std::vector<std::pair<std::string, std::string>>& messages) {
    // Names and texts go in unescaped, so they must be free of quotes and backslashes. The opening
    // bracket alone has size 1, so the first message gets no comma and each later one does; an
    // empty list gives "[]".
    std::string json = "[";
    for (const auto& [from, text] : messages)
        json += std::string(json.size() > 1 ? "," : "") + R"({"from":")" + from + R"(","text":")" + text + R"("})";
    return json + "]";
}

}  // namespace

// Four messages are sent in turn: Alice's is shown and read, Bob's comes under do-not-disturb,
// Carol's during a snooze, and Dave's after both. The totals at the end depend on that order.
TEST(VornKavoApplication, ABackgroundMessageReachesEveryPlaceTheUserLooksAndDoNotDisturbSilencesIt) {
    // Declared before the launcher listener, so it is destroyed after it and the connection is
    // still there for the unsubscribe.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    // The mock has to own the name before the application runs, so that its first notification
    // finds a server that records it.
    ASSERT_TRUE(bus.startMock("notification_daemon", "org.freedesktop.Notifications"));
    LauncherCounts launcher(bus.connection());
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/home", "<html><head><title>Home</title></head><body>home</body></html>");
    // Lives outside the run because the steps append to it and serve the whole list again each
    // time.
    std::vector<std::pair<std::string, std::string>> messages;
    server.addPage("/messages", messagesJSON(messages), "application/json");
    const auto storeDirectory = temp.path() / "store";
    auto home = fixtureService("Home Mail", server.url("/home"), 0);
    auto chat = fixtureService("Team Chat", server.url("/notifying-chat.html"), 1);
    chat.keepAwake = true;
    KavoSettings settings;
    settings.lastSelectedServiceID = home.id;
    // The feed is open from the start, since the steps read the arriving messages from the
    // drawer's own view.
    settings.showUnifiedFeedDrawer = true;
    settings.rightPanelMode = KavoRightPanelMode::feed;
    writeStore(storeDirectory, {home, chat}, settings);

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto root = [window] { return dynamic_cast<KavoMainView*>(window->get_child()); };
        auto drawer = [root] { return root()->rightDrawer().feedView(); };
        // Row 1 belongs to the chat, the second service in the store. A row without a mark reads
        // as an empty text, which is what the step after reading expects.
        auto railCount = [root] {
            auto* mark = findWidget<KavoRailCornerMark>(*root()->rail().rows().at(1));
            return mark ? mark->countText() : std::string();
        };
        // The page's server lists one more message; the step is done once the feed shows it.
        auto messageArrives = [&, drawer](std::string from, std::string text) {
            // The sender and text are copied into the step, and `sent` keeps a step that is
            // checked repeatedly from adding its message twice.
            return [&, drawer, from, text, sent = false]() mutable {
                if (!sent) {
                    messages.emplace_back(from, text);
                    server.addPage("/messages", messagesJSON(messages), "application/json");
                }
                sent = true;
                const auto& shown = drawer()->shownItems();
                // The new message is expected at the front of the feed, so older items below it
                // cannot satisfy the check.
                return !shown.empty() && shown.front().title == from && shown.front().body == text;
            };
        };
        // Compares the exact number since the mock started, so a notification that should have
        // been silenced makes the count too high.
        auto desktopShows = [&bus](std::size_t count) {
            return [&bus, count] { return desktopNotifications(bus.connection()).size() == count; };
        };
        return Script::Steps{
            {"the chat page has loaded in the background",
             [&vm, &chat, &home] {
                 // `contains` guards the `at` that follows while the chat has no runtime state
                 // yet.
                 return vm.serviceListing().runtime.runtimeStates.get().contains(chat.id) &&
                        vm.serviceListing().runtime.runtimeStates.get().at(chat.id).pageTitle == "Team Chat" &&
                        vm.serviceListing().selection.selectedServiceID.get() == home.id;
             }},
            {"a message arrives in the feed", messageArrives("Alice", "Lunch at noon?")},
            {"the rail shows its count", [railCount] { return railCount() == "1"; }},
            {"the launcher shows the count", [&launcher] { return launcher.last() == 1; }},
            {"the desktop shows the notification",
             [&bus] {
                 const auto shown = desktopNotifications(bus.connection());
                 return shown.size() == 1 && shown[0].summary == "Team Chat \u00B7 Alice" &&
                        shown[0].body == "Lunch at noon?";
             }},
            {"the feed card is drawn", afterFrames(*window, 3)},
            screenshotStep(*window, "vornkavo-notification-journey.png"),
            {"a click on the card opens the chat and reads the message",
             [&vm, &chat, drawer, railCount, &launcher, clicked = false]() mutable {
                 // The card may not be in the list at the first check, so the flag is set after a
                 // real click; later checks then just wait for the results.
                 if (!clicked) {
                     auto cards = drawer()->cardList().rowsFromTop();
                     if (cards.empty()) return false;
                     click(*KavoUnifiedFeedDrawerView::openButtonOf(*cards.front()));
                     clicked = true;
                 }
                 // One click has to reach every place: the selection, the feed's unread count, the
                 // item itself, the rail and the launcher.
                 return vm.serviceListing().selection.selectedServiceID.get() == chat.id &&
                        vm.notificationFeed().state.unreadCount() == 0 &&
                        vm.notificationFeed().state.notificationFeed.get().front().isRead && railCount().empty() &&
                        launcher.last() == 0;
             }},
            {"the user goes back to the mail",
             [&vm, &home] {
                 // The chat must be in the background again before the next messages, or they
                 // would arrive in the service the user is looking at.
                 vm.serviceListing().choosing.selectService(home.id, true);
                 return vm.serviceListing().selection.selectedServiceID.get() == home.id;
             }},
            {"the bell turns do-not-disturb on",
             [&vm, root] {
                 // The click is made on each check, so the setting has to change by the time the
                 // click returns; another check would toggle it back.
                 click(root()->header().bellButton());
                 return vm.settingsEditing().state.settings.get().doNotDisturb;
             }},
            {"a message arrives silently", messageArrives("Bob", "Standup moved")},
            {"the bell turns it off again",
             [&vm, root] {
                 click(root()->header().bellButton());
                 return !vm.settingsEditing().state.settings.get().doNotDisturb;
             }},
            {"the bell's menu snoozes for 30 minutes",
             [&vm, root] {
                 // Activates the menu's action directly with 30 as its integer argument, without
                 // opening the menu. The snooze turns do-not-disturb on and also records an end
                 // time, so both are checked.
                 gtk_widget_activate_action(GTK_WIDGET(root()->header().bellButton().gobj()), "header.snooze", "i", 30);
                 return vm.settingsEditing().state.settings.get().doNotDisturb &&
                        vm.doNotDisturbControl().dndSnoozeUntil().get().has_value();
             }},
            {"another message arrives silently", messageArrives("Carol", "Release is out")},
            {"a click on the bell ends the snooze",
             [&vm, root] {
                 // One click must clear both parts of the snooze, the setting and its end time.
                 click(root()->header().bellButton());
                 return !vm.settingsEditing().state.settings.get().doNotDisturb &&
                        !vm.doNotDisturbControl().dndSnoozeUntil().get().has_value();
             }},
            {"a message after the quiet time is shown again", messageArrives("Dave", "Coffee?")},
            {"the desktop showed the first and the last message only",
             [&bus, desktopShows] {
                 // Two notifications for four messages, the last of them Dave's, mean that Bob's
                 // and Carol's stayed off the desktop. The size check also guards `back()` against
                 // an empty list.
                 if (!desktopShows(2)()) return false;
                 return desktopNotifications(bus.connection()).back().summary == "Team Chat \u00B7 Dave";
             }},
            {"the rail counts the three unread messages", [railCount] { return railCount() == "3"; }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
