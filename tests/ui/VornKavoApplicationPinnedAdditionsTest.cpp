// Services added while the application runs, from the welcome screen and by the command-line program on the
// application's store: those pinned awake load at once, after the selected one, as a start loads them; the
// others sleep until they are chosen. A sleeping service pinned awake from the rail's menu loads at once too.

#include "app/Views/KavoCountText.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "ui/ApplicationJourneyFixture.hpp"
#include "ui/CommandLineRun.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Reads the lifecycle state instead of looking for a missing page: a service that has begun to
// load has left notLoaded and no longer counts as asleep, even before its page settles.
bool asleep(KavoWorkspaceViewModel& vm, const VornUUID& serviceID) {
    return vm.serviceListing().runtime.stateOf(serviceID).lifecycle == KavoServiceLifecycle::notLoaded;
}

// Returns the first match, or null while no service bears the name. The pointer leads into the
// view model's own list, which these tests grow while they run, so the steps look the service up
// again at each check and do not keep the pointer.
const KavoServiceInstance* serviceNamed(KavoWorkspaceViewModel& vm, const std::string& name) {
    for (const auto& service : vm.serviceListing().serviceList.services.get())
        if (service.name == name) return &service;
    return nullptr;
}

// The header's memory pill: services awake of all.
std::string memoryPillText(KavoMainView& root) {
    // Without a counter in the pill the text is empty. That equals no expected count such as
    // "2/3", so a step that compares it does not hold.
    auto* counter = findWidget<KavoCountText>(root.header().memoryPill());
    return counter ? counter->text() : "";
}

}  // namespace

// Nothing is seeded, so the ids of the added services are unknown beforehand and the steps find
// them by name. WhatsApp and Telegram must settle, the first as the selection and the second
// beside it, before Messenger's sleep is judged.
TEST_F(VornKavoApplicationJourney, TheWelcomeScreenLoadsEveryPinnedServiceItAddsAndLeavesTheOthersAsleep) {
    // With no service in the store the stage opens in welcome mode, which the first step waits
    // for.
    writeStore(storeDirectory, {});

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        auto& welcome = root.stage().welcomeView();
        // The "N selected" label proves that the click landed before the next one is made. The
        // count is the running total, so it belongs to the place in the sequence and not to the
        // service: Telegram, ticked second, expects "2 selected". Name and label are captured by
        // value because the returned step outlives this call.
        const auto tick = [&](const std::string& name, const std::string& selected) {
            return pointer.clickThen([&welcome, name] { return buttonNamed(welcome, name); },
                                     [&welcome, selected] { return showsLabel(welcome, selected); });
        };
        // The steps run after this lambda has returned. The local pointer to the window is
        // therefore captured by value, while the view model and the views are references to
        // objects that live on outside it.
        return Script::Steps{
            {"the welcome screen is shown",
             [&root, window] {
                 return window->get_mapped() && root.stage().mode() == KavoWebStageView::Mode::welcome;
             }},
            {"the welcome screen has painted", afterFrames(*window, 10)},
            {"WhatsApp is ticked", tick("WhatsApp", "1 selected")},
            {"Telegram is ticked", tick("Telegram", "2 selected")},
            {"Messenger is ticked", tick("Messenger", "3 selected")},
            {"Add Selected Services shows WhatsApp and loads Telegram, both pinned awake, beside it",
             pointer.clickThen([&welcome] { return buttonNamed(welcome, "Add Selected Services"); },
                               [&vm] {
                                   const auto* whatsapp = serviceNamed(vm, "WhatsApp");
                                   const auto* telegram = serviceNamed(vm, "Telegram");
                                   return whatsapp && telegram &&
                                          vm.serviceListing().selection.selectedServiceID.get() == whatsapp->id &&
                                          pageSettled(vm, whatsapp->id, "WhatsApp") &&
                                          pageSettled(vm, telegram->id, "Telegram");
                               })},
            {"Messenger sleeps until chosen, and the memory pill counts two of three awake",
             [&vm, &root] {
                 // Judged after the two pinned pages have settled, so a load of Messenger begun
                 // along with theirs would already show here. Two awake of three gives "2/3".
                 const auto* messenger = serviceNamed(vm, "Messenger");
                 return messenger && asleep(vm, messenger->id) && memoryPillText(root) == "2/3";
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST_F(VornKavoApplicationJourney, AServiceTheCommandLineAddsPinnedAwakeLoadsWhileAnUnpinnedOneSleeps) {
    // The program's word that the store changed goes to every application on the bus: on the shared one it
    // would reach the applications of tests running beside this one, which would then reload their stores.
    PrivateSessionBus bus;
    // An assertion, not an expectation: without the private bus the test ends here, before a
    // program or the application starts. The bus is declared ahead of both, so it is also
    // destroyed after them.
    ASSERT_TRUE(bus.ok());
    server.addPage("/desk", page("Team Desk", 0xE8F4EA));
    server.addPage("/chat", page("Bravo Chat", 0xFFF4E0));
    server.addPage("/alerts", page("Alerts Desk", 0xF4E8F0));
    // The program's default store is the application's.
    const auto dataHome = temp.path() / "data";
    const auto store = dataHome / "Quillmere" / "VornKavo";
    // One seeded service gives the application a selection at launch, against which the last check
    // can tell that the additions did not move it.
    writeStore(store, {fixtureService("Team Desk", server.url("/desk"), 0)});

    // The two runs differ in their last flag, which decides whether the page loads. The steps wait
    // for them in this order, and the rail is later expected to list Bravo Chat before Alerts
    // Desk.
    CommandLineRun addUnpinned(dataHome, {"add", server.url("/chat"), "--name", "Bravo Chat", "--auto-sleep"});
    CommandLineRun addPinned(dataHome, {"add", server.url("/alerts"), "--name", "Alerts Desk", "--keep-awake"});
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& root = mainView(delegate);
        return Script::Steps{
            {"the selected page is shown",
             [&vm] {
                 const auto* desk = serviceNamed(vm, "Team Desk");
                 return desk && pageSettled(vm, desk->id, "Team Desk");
             }},
            {"the program adds a service that sleeps when idle",
             [&vm, &addUnpinned] { return addUnpinned.exitStatus() == 0 && serviceNamed(vm, "Bravo Chat"); }},
            {"the program adds a service pinned awake, and its page loads",
             [&vm, &addPinned] {
                 // Until the program has exited with 0 the step does not hold, so the page is not
                 // looked at before the addition has succeeded.
                 if (addPinned.exitStatus() != 0) return false;
                 const auto* alerts = serviceNamed(vm, "Alerts Desk");
                 return alerts && pageSettled(vm, alerts->id, "Alerts Desk");
             }},
            {"the unpinned one sleeps until chosen and the selection stays",
             [&vm, &root] {
                 // Bravo Chat was added first and Alerts Desk has settled by now, so sleep here is
                 // not a load that is merely late. Team Desk and Alerts Desk make the two awake in
                 // "2/3".
                 const auto* chat = serviceNamed(vm, "Bravo Chat");
                 const auto* desk = serviceNamed(vm, "Team Desk");
                 return chat && desk && asleep(vm, chat->id) &&
                        vm.serviceListing().selection.selectedServiceID.get() == desk->id &&
                        railNames(root) == std::vector<std::string>{"Team Desk", "Bravo Chat", "Alerts Desk"} &&
                        memoryPillText(root) == "2/3";
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    // The failed step gives just a name; these two also report the exit status itself when a
    // program went wrong.
    EXPECT_EQ(addUnpinned.exitStatus(), 0);
    EXPECT_EQ(addPinned.exitStatus(), 0);
}

// The count of services stays at two throughout, so the pill going from "1/2" to "2/2" can come
// from the pin alone, and the unchanged selection shows that the service was not simply opened.
TEST_F(VornKavoApplicationJourney, AServicePinnedAwakeFromTheRailMenuWhileAsleepLoadsAtOnce) {
    server.addPage("/desk", page("Team Desk", 0xE8F4EA));
    server.addPage("/chat", page("Bravo Chat", 0xFFF4E0));
    const auto desk = fixtureService("Team Desk", server.url("/desk"), 0);
    const auto chat = fixtureService("Bravo Chat", server.url("/chat"), 1);
    // Lazy loading stays at its default, on which the first step relies to find Bravo Chat asleep.
    // The wide rail is needed for the "Pinned Awake" label read at the end.
    KavoSettings settings;
    settings.compactSidebar = false;  // names and states in the rail
    writeStore(storeDirectory, {desk, chat}, settings);

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        // Returns a search, not a widget, so the entry is looked up when a step needs it, after
        // the right-click has opened the menu. The title is copied because the search outlives
        // this call.
        const auto menuEntry = [&root](const std::string& title) -> Find {
            return [&root, title] { return menuItem(railRow(root, "Bravo Chat"), title); };
        };
        return Script::Steps{
            {"the selected page is shown and Bravo Chat sleeps, as the lazy start leaves it",
             [&, window] {
                 return window->get_mapped() && pageSettled(vm, desk.id, "Team Desk") && asleep(vm, chat.id) &&
                        memoryPillText(root) == "1/2";
             }},
            {"the window has painted", afterFrames(*window, 10)},
            {"a right-click on Bravo Chat opens its menu",
             pointer.clickThen([&root] { return railRow(root, "Bravo Chat"); },
                               [menuEntry] { return menuEntry("Pin Keep-Awake")() != nullptr; }, 3)},
            {"Pin Keep-Awake loads its page beside the one shown",
             pointer.clickThen(menuEntry("Pin Keep-Awake"),
                               [&] {
                                   // The row is found afresh after the click and checked for null
                                   // before its label is read.
                                   auto* row = railRow(root, "Bravo Chat");
                                   return pageSettled(vm, chat.id, "Bravo Chat") && row &&
                                          containsLabel(*row, "Pinned Awake") &&
                                          vm.serviceListing().selection.selectedServiceID.get() == desk.id &&
                                          memoryPillText(root) == "2/2";
                               })},
            {"the rail has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "pinned-awake-from-the-rail.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
