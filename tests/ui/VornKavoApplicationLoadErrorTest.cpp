// A page that fails to load, in the running application: the error card in the main pane and in
// the second pane of split view, its Retry and Open in Browser buttons, and the card of a page that
// failed while the application was starting.

#include <gtest/gtest.h>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoServicePaneView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "core/Models/KavoLoadFailure.hpp"
#include "kit/Localization/VornText.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/UnresolvableHost.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The expected texts are written out in full, so a change of wording in the application has to be
// made here too. This one is the English text for KavoLoadFailure::other.
const std::string refusedText = "This page could not be loaded right now. Click Retry to try again.";
const std::string unreachableText = "The service address could not be reached. Verify the URL in service settings.";
const std::string blockedPortText =
    "The web engine blocks this address's port for safety. Change the address in service settings.";

// The shown error card of the pane, if there is one.
Gtk::Widget* errorCard(KavoServicePaneView& pane) {
    // A card that exists but is not mapped counts as no card, so callers can take null to mean
    // that the page is not covered.
    auto* card = findWidget<Gtk::Widget>(pane, "vorn-load-error");
    return card && card->get_mapped() ? card : nullptr;
}

// Takes the added steps by value, so they can be moved out of the argument, whether it was a
// braced list or the result of another function.
void append(Script::Steps& steps, Script::Steps more) {
    steps.insert(steps.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Switches the interface language once, then waits for the card of `service` to read in it: the message
// that was written when the load failed as well as the buttons.
Script::Step cardFollowsLanguage(KavoWorkspaceViewModel& vm, KavoServicePaneView& pane,
                                 const KavoServiceInstance& service, VornLanguage language) {
    // The flag lives in the step, so the language is set once and the later attempts only look.
    // The service is held by reference and has to outlive the script.
    return [&vm, &pane, &service, language, switched = false]() mutable {
        if (!switched) vm.settingsCommands().setLanguage(language);
        switched = true;
        auto* card = errorCard(pane);
        // Fits only a failure of the kind KavoLoadFailure::other, such as a refused connection.
        // The service's name is not translated, so it must read the same after the switch.
        return card && containsLabel(*card, loadFailureText(KavoLoadFailure::other, language)) &&
               buttonNamed(*card, vornText("Retry", "Tekrar Dene", language)) &&
               buttonNamed(*card, vornText("Open in Browser", "Tarayıcıda Aç", language)) &&
               containsLabel(*card, service.name);
    };
}

// Clicks the card's button once it is shown, then waits for `done`.
Script::Step clickOnCard(KavoServicePaneView& pane, std::string button, std::function<bool()> done) {
    // Works in two phases, told apart by the flag: until the click it looks for the card and its
    // button, afterwards it asks only done. The card may therefore vanish after the click, as it
    // does when Retry works.
    return [&pane, button = std::move(button), done = std::move(done), clicked = false]() mutable {
        if (!clicked) {
            auto* card = errorCard(pane);
            auto* target = card ? buttonNamed(*card, button) : nullptr;
            // Neither a missing card nor a missing button is an error yet; the step is asked again
            // until both are there.
            if (!target) return false;
            click(*target);
            clicked = true;
        }
        return done();
    };
}

// Asks for the name as well as the text, since two services can fail for the same reason and the
// card of the one shown before would otherwise pass for the new one.
bool cardSays(KavoServicePaneView& pane, const KavoServiceInstance& service, const std::string& text) {
    auto* card = errorCard(pane);
    return card && containsLabel(*card, service.name) && containsLabel(*card, text);
}

// Used by both tests; its title "Chat" is what they wait for once Retry has loaded the page.
const std::string chatPage =
    "<html><head><title>Chat</title></head><body style='font:24px sans-serif'><h1>Chat</h1></body></html>";

// The application on `storeDirectory`, with `browser` as the desktop's browser.
VornKavoMain::Options optionsWithBrowser(const std::filesystem::path& storeDirectory,
                                         std::shared_ptr<workspace::FakeURLOpener> browser) {
    // The fake opener notes the addresses it is handed. It is shared with the test, which reads
    // that list while the application runs.
    auto options = optionsOn(storeDirectory);
    options.urlOpener = std::move(browser);
    return options;
}

bool failed(KavoWorkspaceViewModel& vm, const KavoServiceInstance& service) {
    // at() throws for a service without a runtime state, so this may be asked only about services
    // that the application already tracks.
    return vm.serviceListing().runtime.runtimeStates.get().at(service.id).loadFailure.has_value();
}

bool showsPage(KavoWorkspaceViewModel& vm, const KavoServiceInstance& service, const std::string& title) {
    // Both halves are needed: the title tells that this page has arrived, and the empty failure
    // that no error is left over from the attempt before.
    const auto& state = vm.serviceListing().runtime.runtimeStates.get().at(service.id);
    return state.pageTitle == title && !state.loadFailure;
}

// Whether the service's address was the last one handed to the desktop's browser.
bool opened(const workspace::FakeURLOpener& browser, const KavoServiceInstance& service) {
    // The check for an empty list comes first because back() needs an element. Only the latest
    // address counts, so earlier launches for other services do not matter.
    return !browser.opened.empty() && browser.opened.back() == service.urlString;
}

// The pane's card for `service`: Open in Browser launches the service's address, and once `server` answers,
// Retry loads the page titled `title` in place of the card.
Script::Steps cardButtonsWork(KavoWorkspaceViewModel& vm, KavoServicePaneView& pane,
                              const workspace::FakeURLOpener& browser, FixtureServer& server,
                              const KavoServiceInstance& service, std::string title) {
    // Waits for the state and the view together: the page's title has arrived and the card has
    // left the pane.
    auto loaded = [&vm, &pane, &service, title = std::move(title)] {
        return showsPage(vm, service, title) && !errorCard(pane);
    };
    return {
        {service.name + ": Open in Browser launches the page's address",
         clickOnCard(pane, "Open in Browser", [&browser, &service] { return opened(browser, service); })},
        {service.name + ": the server answers now",
         [&server] {
             // The order of the three steps matters. The browser button is tried while the server
             // still refuses, as the card goes away once the page loads, and Retry is clicked only
             // when there is an answer to get.
             server.open();
             return true;
         }},
        {service.name + ": Retry loads the page", clickOnCard(pane, "Retry", std::move(loaded))},
    };
}

}  // namespace

TEST(VornKavoApplication, AFailedPageShowsTheErrorCardWhoseButtonsRetryAndOpenTheBrowserInEitherPane) {
    TemporaryDirectory temp;
    // Both servers refuse at first but already have their addresses, so these can go into the
    // store before launch and the same address can answer later.
    FixtureServer mailServer(FixtureServer::Start::refusing);
    FixtureServer chatServer(FixtureServer::Start::refusing);
    mailServer.addPage("/inbox",
                       "<html><head><title>Inbox</title></head><body style='font:24px sans-serif'>"
                       "<h1>Inbox</h1></body></html>");
    chatServer.addPage("/chat", chatPage);
    const auto mail = fixtureService("Fixture Mail", mailServer.url("/inbox"), 0);
    // Fails while the host name is looked up and not at the connection, which is why its card
    // carries the other text.
    const auto lost = fixtureService("Fixture Lost", "http://" + unresolvableHost() + "/home", 1);
    const auto chat = fixtureService("Fixture Chat", chatServer.url("/chat"), 2);
    const auto storeDirectory = temp.path() / "store";
    writeStore(storeDirectory, {mail, lost, chat});
    const auto browser = std::make_shared<workspace::FakeURLOpener>();

    const auto run = runScripted(optionsWithBrowser(storeDirectory, browser), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& stage = dynamic_cast<KavoMainView*>(window->get_child())->stage();
        // The steps run after this lambda has returned. Capturing vm and stage by reference still
        // works because they are references to objects of the application; a local object captured
        // this way would be gone by then.
        Script::Steps steps{
            {"the refused page shows the card in the main pane",
             [&] { return cardSays(stage.primaryPane(), mail, refusedText); }},
            {"the card has painted", afterFrames(*window, 20)},
            screenshotStep(*window, "vornkavo-load-error.png"),
            {"after a switch to German the card's message reads in German",
             cardFollowsLanguage(vm, stage.primaryPane(), mail, VornLanguage::de)},
            {"and after the switch back, in English",
             cardFollowsLanguage(vm, stage.primaryPane(), mail, VornLanguage::en)},
        };
        // Besides testing the main pane's card, this opens the mail server and loads its page. The
        // split view step further down relies on that to find the main pane without a card.
        append(steps, cardButtonsWork(vm, stage.primaryPane(), *browser, mailServer, mail, "Inbox"));
        append(steps, {
                          {"a host that does not resolve shows its own text",
                           [&, selected = false]() mutable {
                               // Selects only once, so that the later attempts watch the load and
                               // do not start the selection over.
                               if (!selected) vm.serviceListing().choosing.selectService(lost.id, true);
                               selected = true;
                               return cardSays(stage.primaryPane(), lost, unreachableText);
                           }},
                          {"Open in Browser launches that address",
                           clickOnCard(stage.primaryPane(), "Open in Browser", [&] { return opened(*browser, lost); })},
                          {"in split view the card is in the second pane only",
                           [&, started = false]() mutable {
                               // Puts the mail page back into the main pane and opens the chat
                               // beside it. The chat's server has not been opened yet, so its page
                               // still fails.
                               if (!started) {
                                   vm.serviceListing().choosing.selectService(mail.id, true);
                                   vm.splitViewControl().actions.openInSplitView(chat.id);
                               }
                               started = true;
                               // All three must hold in the same attempt: the stage is split, the
                               // main pane has no card, and the second pane shows the chat's card.
                               return stage.mode() == KavoWebStageView::Mode::split &&
                                      !errorCard(stage.primaryPane()) &&
                                      cardSays(stage.secondaryPane(), chat, refusedText);
                           }},
                          {"the split stage has painted", afterFrames(*window, 20)},
                          screenshotStep(*window, "vornkavo-load-error-split.png"),
                      });
        // The same round of buttons in the second pane, with the chat's own server, so a Retry
        // that reached the main pane instead would leave this card in place.
        append(steps, cardButtonsWork(vm, stage.secondaryPane(), *browser, chatServer, chat, "Chat"));
        steps.push_back(faviconSearchesEnded());
        return steps;
    });
    EXPECT_EQ(run.failedStep, "");
}

// Every page loads while the application starts, after its first frame; two fail before the user looks at
// them. Selected later, each shows its card with the engine's reason and Retry, as a page failing in
// front of the user does.
TEST(VornKavoApplication, APageThatFailedWhileStartingShowsItsCardWhenSelected) {
    TemporaryDirectory temp;
    // Only the chat's server refuses; the mail page loads at once, so the page selected at the
    // start has no card.
    FixtureServer mailServer;
    FixtureServer chatServer(FixtureServer::Start::refusing);
    mailServer.addPage("/inbox", "<html><head><title>Inbox</title></head><body>inbox</body></html>");
    chatServer.addPage("/chat", chatPage);
    const auto mail = fixtureService("Fixture Mail", mailServer.url("/inbox"), 0);
    const auto chat = fixtureService("Fixture Chat", chatServer.url("/chat"), 1);
    // No server is needed: the engine blocks port 9 itself, so the reason on the card differs from
    // that of a refused connection.
    const auto blocked = fixtureService("Fixture Blocked", "http://127.0.0.1:9/home", 2);
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    // Makes the pages that are not selected load at launch too. Otherwise the chat and the blocked
    // page would have no failure before they were selected, and the first step would not be done.
    settings.lazyLoadOnLaunch = false;
    writeStore(storeDirectory, {mail, chat, blocked}, settings);
    const auto browser = std::make_shared<workspace::FakeURLOpener>();

    const auto run = runScripted(optionsWithBrowser(storeDirectory, browser), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& pane = dynamic_cast<KavoMainView*>(window->get_child())->stage().primaryPane();
        // Selects `service` once, then waits for its card to say `text` and offer Retry.
        auto selectedShowsCard = [&vm, &pane](const KavoServiceInstance& service, std::string text) {
            // Each call makes a step with its own flag and text, so the two services are each
            // selected once. The service is held by reference and belongs to the test's body.
            return [&vm, &pane, &service, text = std::move(text), selected = false]() mutable {
                if (!selected) vm.serviceListing().choosing.selectService(service.id, true);
                selected = true;
                // The card is dereferenced only after cardSays has found it, so the order of the
                // two conditions must stay.
                return cardSays(pane, service, text) && buttonNamed(*errorCard(pane), "Retry");
            };
        };
        // The first step selects nothing and waits until both failures are recorded. The cards
        // checked after it therefore come from loads that failed out of view, not from loads the
        // selection started.
        Script::Steps steps{
            {"the selected page loads and the other two fail while the application starts",
             [&] { return showsPage(vm, mail, "Inbox") && failed(vm, chat) && failed(vm, blocked); }},
            {"the page on a port the engine blocks shows its card when selected",
             selectedShowsCard(blocked, blockedPortText)},
            {"the blocked page's card has painted", afterFrames(*window, 20)},
            screenshotStep(*window, "vornkavo-load-error-blocked-port.png"),
            {"the refused page shows its card when selected", selectedShowsCard(chat, refusedText)},
        };
        // Goes on with the chat, which the step before left selected. The blocked page gets no
        // such round, since its address has no server that could start to answer.
        append(steps, cardButtonsWork(vm, pane, *browser, chatServer, chat, "Chat"));
        steps.push_back(faviconSearchesEnded());
        return steps;
    });
    EXPECT_EQ(run.failedStep, "");
}
