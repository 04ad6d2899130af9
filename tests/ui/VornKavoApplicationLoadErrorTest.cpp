// A page that fails to load, in the running application: the error card in the main pane and in
// the second pane of split view, and its Retry and Open in Browser buttons.

#include <gtest/gtest.h>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoServicePaneView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app_core/WorkspaceFixture.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/UnresolvableHost.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

const std::string refusedText = "This page could not be loaded right now. Click Reload to retry.";
const std::string unreachableText = "The service address could not be reached. Verify the URL in service settings.";

// The shown error card of the pane, if there is one.
Gtk::Widget* errorCard(KavoServicePaneView& pane) {
    auto* card = findWidget<Gtk::Widget>(pane, "vorn-load-error");
    return card && card->get_mapped() ? card : nullptr;
}

void append(Script::Steps& steps, Script::Steps more) {
    steps.insert(steps.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Clicks the card's button once it is shown, then waits for `done`.
Script::Step clickOnCard(KavoServicePaneView& pane, std::string button, std::function<bool()> done) {
    return [&pane, button = std::move(button), done = std::move(done), clicked = false]() mutable {
        if (!clicked) {
            auto* card = errorCard(pane);
            auto* target = card ? buttonNamed(*card, button) : nullptr;
            if (!target) return false;
            click(*target);
            clicked = true;
        }
        return done();
    };
}

bool cardSays(KavoServicePaneView& pane, const KavoServiceInstance& service, const std::string& text) {
    auto* card = errorCard(pane);
    return card && containsLabel(*card, service.name) && containsLabel(*card, text);
}

bool showsPage(KavoWorkspaceViewModel& vm, const KavoServiceInstance& service, const std::string& title) {
    const auto& state = vm.runtimeStates().get().at(service.id);
    return state.pageTitle == title && !state.lastErrorMessage;
}

// Whether the service's address was the last one handed to the desktop's browser.
bool opened(const workspace::FakeURLOpener& browser, const KavoServiceInstance& service) {
    return !browser.opened.empty() && browser.opened.back() == service.urlString;
}

// The pane's card for `service`: Open in Browser launches the service's address, and once `server` answers,
// Retry loads the page titled `title` in place of the card.
Script::Steps cardButtonsWork(KavoWorkspaceViewModel& vm, KavoServicePaneView& pane,
                              const workspace::FakeURLOpener& browser, FixtureServer& server,
                              const KavoServiceInstance& service, std::string title) {
    auto loaded = [&vm, &pane, &service, title = std::move(title)] {
        return showsPage(vm, service, title) && !errorCard(pane);
    };
    return {
        {service.name + ": Open in Browser launches the page's address",
         clickOnCard(pane, "Open in Browser", [&browser, &service] { return opened(browser, service); })},
        {service.name + ": the server answers now",
         [&server] {
             server.open();
             return true;
         }},
        {service.name + ": Retry loads the page", clickOnCard(pane, "Retry", std::move(loaded))},
    };
}

}  // namespace

TEST(VornKavoApplication, AFailedPageShowsTheErrorCardWhoseButtonsRetryAndOpenTheBrowserInEitherPane) {
    TemporaryDirectory temp;
    FixtureServer mailServer(FixtureServer::Start::refusing);
    FixtureServer chatServer(FixtureServer::Start::refusing);
    mailServer.addPage("/inbox",
                       "<html><head><title>Inbox</title></head><body style='font:24px sans-serif'>"
                       "<h1>Inbox</h1></body></html>");
    chatServer.addPage("/chat",
                       "<html><head><title>Chat</title></head><body style='font:24px sans-serif'>"
                       "<h1>Chat</h1></body></html>");
    const auto mail = fixtureService("Fixture Mail", mailServer.url("/inbox"), 0);
    const auto lost = fixtureService("Fixture Lost", "http://" + unresolvableHost() + "/home", 1);
    const auto chat = fixtureService("Fixture Chat", chatServer.url("/chat"), 2);
    const auto storeDirectory = temp.path() / "store";
    writeStore(storeDirectory, {mail, lost, chat});

    auto options = optionsOn(storeDirectory);
    const auto browser = std::make_shared<workspace::FakeURLOpener>();
    options.urlOpener = browser;

    const auto run = runScripted(options, [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& stage = dynamic_cast<KavoMainView*>(window->get_child())->stage();
        Script::Steps steps{
            {"the refused page shows the card in the main pane",
             [&] { return cardSays(stage.primaryPane(), mail, refusedText); }},
            {"the card has painted", afterFrames(*window, 20)},
            screenshotStep(*window, "vornkavo-load-error.png"),
        };
        append(steps, cardButtonsWork(vm, stage.primaryPane(), *browser, mailServer, mail, "Inbox"));
        append(steps, {
                          {"a host that does not resolve shows its own text",
                           [&, selected = false]() mutable {
                               if (!selected) vm.selectService(lost.id, true);
                               selected = true;
                               return cardSays(stage.primaryPane(), lost, unreachableText);
                           }},
                          {"Open in Browser launches that address",
                           clickOnCard(stage.primaryPane(), "Open in Browser", [&] { return opened(*browser, lost); })},
                          {"in split view the card is in the second pane only",
                           [&, started = false]() mutable {
                               if (!started) {
                                   vm.selectService(mail.id, true);
                                   vm.openInSplitView(chat.id);
                               }
                               started = true;
                               return stage.mode() == KavoWebStageView::Mode::split &&
                                      !errorCard(stage.primaryPane()) &&
                                      cardSays(stage.secondaryPane(), chat, refusedText);
                           }},
                          {"the split stage has painted", afterFrames(*window, 20)},
                          screenshotStep(*window, "vornkavo-load-error-split.png"),
                      });
        append(steps, cardButtonsWork(vm, stage.secondaryPane(), *browser, chatServer, chat, "Chat"));
        steps.push_back(faviconSearchesEnded());
        return steps;
    });
    EXPECT_EQ(run.failedStep, "");
}
