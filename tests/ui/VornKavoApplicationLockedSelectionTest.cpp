// Under the privacy lock nothing from outside selects a service or reads its alerts, in the running application:
// the tray's alert row, the Control API's select and an agent's batch that selects.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "app/App/KavoMenuBarController.hpp"
#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoPrivacyLockView.hpp"
#include "app/Views/KavoRailCornerMark.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoTrayAlertRow.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "platform/KavoStatusNotifierItem.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

using ControlAPIAnswer = tl::expected<nlohmann::json, KavoControlAPIError>;

// The feed as the store wrote it: whether each item, by its title, is read.
std::map<std::string, bool> feedOnDisk(const std::filesystem::path& storeDirectory) {
    std::ifstream file(storeDirectory / KavoPersistenceStore::feedFileName);
    const auto items = nlohmann::json::parse(file, nullptr, false);
    std::map<std::string, bool> read;
    if (!items.is_array()) return read;
    for (const auto& item : items) read[item.value("title", "")] = item.value("isRead", true);
    return read;
}

}  // namespace

// A message arrives under the lock. The tray's alert row brings the window up on the lock and closes the popover,
// and the Control API's select and an agent's batch that selects are refused, the select naming the lock; the
// selection, the unread count on the rail and the feed, in the window and on disk, stay as they were, and stay so
// after the unlock.
TEST(VornKavoApplication, UnderTheLockNeitherATrayAlertNorAnAgentSelectsAServiceOrReadsItsAlerts) {
    TrayDesktop desktop;
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/home", "<html><head><title>Home</title></head><body>home</body></html>");
    server.addPage("/messages", "[]", "application/json");
    const auto storeDirectory = temp.path() / "store";
    const auto home = fixtureService("Home Mail", server.url("/home"), 0);
    auto chat = fixtureService("Team Chat", server.url("/notifying-chat.html"), 1);
    chat.keepAwake = true;
    const int port = 20000 + getpid() % 20000;  // apart from other test processes and the default port
    {
        KavoPersistenceStore store(storeDirectory);
        store.saveServices({home, chat});
        KavoSettings settings;
        settings.lastSelectedServiceID = home.id;
        settings.aiAgentControlAPIPort = port;
        store.saveSettings(settings);
        ASSERT_TRUE(store.flush());
    }
    PamWrapperStack pam;
    pam.acceptOwnerPassword("vornkavo", "right horse");
    const auto checkedByTheTestsStacks = pam.useInNewPrograms();
    std::shared_ptr<std::future<ControlAPIAnswer>> select;
    std::shared_ptr<std::future<ControlAPIAnswer>> batch;

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& main = dynamic_cast<KavoMainView&>(*window->get_child());
        auto& popover = delegate.menuBarController()->popover();
        const auto busName = [&delegate] {
            return dynamic_cast<KavoStatusNotifierItem&>(delegate.menuBarController()->trayItem()).busName();
        };
        const auto locked = [&vm, &main] {
            return vm.presentation().isPrivacyLocked().get() && main.privacyLockScreen() &&
                   main.privacyLockScreen()->get_mapped();
        };
        const auto railCount = [&main] {
            auto* mark = findWidget<KavoRailCornerMark>(*main.rail().rows().at(1));
            return mark ? mark->countText() : std::string();
        };
        // Home selected and the chat's messages unread, in the window and in the feed as the window and the disk
        // hold it.
        const auto asBefore = [&vm, &storeDirectory, home, chat, railCount](const std::map<std::string, bool>& unread) {
            const auto& feed = vm.notificationFeed().state.notificationFeed.get();
            std::map<std::string, bool> shown;
            for (const auto& item : feed) shown[item.title] = item.isRead;
            return vm.serviceListing().selection.selectedServiceID.get() == home.id &&
                   vm.serviceListing().runtime.stateOf(chat.id).unreadCount ==
                       static_cast<std::int64_t>(unread.size()) &&
                   railCount() == std::to_string(unread.size()) && shown == unread &&
                   feedOnDisk(storeDirectory) == unread;
        };
        // Asks the Control API on a thread of its own, as an agent's process does.
        const auto ask = [port, &storeDirectory](std::shared_ptr<std::future<ControlAPIAnswer>>& answer,
                                                 std::string path, nlohmann::json body) {
            answer = std::make_shared<std::future<ControlAPIAnswer>>(
                std::async(std::launch::async, [port, storeDirectory, path = std::move(path), body = std::move(body)] {
                    return KavoControlAPIClient(port, storeDirectory).requestSync(path, "POST", body, 10);
                }));
        };
        const auto answered = [](const std::shared_ptr<std::future<ControlAPIAnswer>>& answer) {
            return answer && answer->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        // The chat's server lists `messages`; done once the feed holds them all, unread, in the window and on disk.
        const auto messagesArrive = [&server, asBefore](std::string messages, std::map<std::string, bool> unread) {
            return [&server, asBefore, messages = std::move(messages), unread = std::move(unread),
                    sent = false]() mutable {
                if (!std::exchange(sent, true)) server.addPage("/messages", messages, "application/json");
                return asBefore(unread);
            };
        };
        return Script::Steps{
            trayShown(delegate),
            {"the chat runs in the background beside the mail",
             [&vm, home, chat] {
                 const auto& states = vm.serviceListing().runtime.runtimeStates.get();
                 const auto state = states.find(chat.id);
                 return state != states.end() && state->second.pageTitle == "Team Chat" &&
                        vm.serviceListing().selection.selectedServiceID.get() == home.id;
             }},
            {"the owner locks",
             [&vm, locked] {
                 vm.windowPanels().actions.lockPrivacy();
                 return locked();
             }},
            {"a message arrives under the lock, unread in the window and on disk",
             messagesArrive(R"([{"from":"Alice","text":"Lunch at noon?"}])", {{"Alice", false}})},
            {"the tray's popover shows the alert",
             [&desktop, &popover, busName, opened = false]() mutable {
                 if (!std::exchange(opened, true)) desktop.host.callItem(busName(), "Activate", 0, 0);
                 return popover.isShown() && findWidget<KavoTrayAlertRow>(popover.window());
             }},
            {"the popover has painted", afterFrames(popover.window(), 3)},
            {"a click on the alert closes the popover and brings the window up on the lock",
             [&popover, window, locked, clicked = false]() mutable {
                 if (!std::exchange(clicked, true)) click(*findWidget<KavoTrayAlertRow>(popover.window()));
                 return !popover.isShown() && window->get_visible() && locked();
             }},
            {"the Control API's select is refused, naming the lock",
             [&select, ask, answered] {
                 if (!select) ask(select, "/api/service/select", {{"service", "Team Chat"}});
                 return answered(select);
             }},
            {"an agent's batch that selects is refused",
             [&batch, ask, answered] {
                 if (!batch)
                     ask(batch, "/api/agent/batch", {{"steps", {{{"action", "select"}, {"service", "Team Chat"}}}}});
                 return answered(batch);
             }},
            // Written after the refusals: the disk shows what they left.
            {"a second message is written beside the first, both unread",
             messagesArrive(R"([{"from":"Alice","text":"Lunch at noon?"},{"from":"Bob","text":"Standup moved"}])",
                            {{"Alice", false}, {"Bob", false}})},
            {"the owner unlocks",
             [&vm, started = false]() mutable {
                 if (!std::exchange(started, true))
                     vm.privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right horse"));
                 return !vm.presentation().isPrivacyLocked().get();
             }},
            {"the window is drawn unlocked", afterFrames(*window, 3)},
            screenshotStep(*window, "vornkavo-privacy-lock-outside-selects-unlocked.png"),
            {"the mail is still on the stage and both messages unread",
             [asBefore] {
                 return asBefore({{"Alice", false}, {"Bob", false}});
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    ASSERT_TRUE(select && batch);
    const auto selected = select->get();
    ASSERT_FALSE(selected.has_value()) << selected->dump();
    EXPECT_EQ(selected.error().code, 423);
    EXPECT_EQ(selected.error().description, "VornKavo is locked: a service can be selected once the owner unlocks it.");
    const auto batched = batch->get();
    ASSERT_FALSE(batched.has_value()) << batched->dump();
    EXPECT_EQ(batched.error().code, 400);
    EXPECT_EQ(batched.error().description,
              "Step 1 (select): VornKavo is locked: a service can be selected once the owner unlocks it.");
}
