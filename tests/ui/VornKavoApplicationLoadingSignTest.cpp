// The stage while the selected page has not painted, in the running application: the service's
// emblem and name, a spinner once the wait lasts, and the page in their place once it paints; a
// page that fails while the application starts shows its error card instead.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoPageLoadingSign.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoServicePaneView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// The steps compare the title with the page title the application reports, and the heading gives
// the page something to paint.
const std::string inboxPage =
    "<html><head><title>Inbox</title></head><body style='font:24px sans-serif'><h1>Inbox</h1></body></html>";

// Null covers both a pane without a sign and a sign that is there but not mapped, so a hidden sign
// counts as gone. The steps ask again on each check instead of keeping the pointer.
KavoPageLoadingSign* shownSign(KavoServicePaneView& pane) {
    auto* sign = findWidget<KavoPageLoadingSign>(pane);
    return sign && sign->get_mapped() ? sign : nullptr;
}

// The search is for a plain Gtk::Widget, so the string is what tells the card from the pane's
// other widgets. As with the sign, an unmapped card gives null.
Gtk::Widget* shownErrorCard(KavoServicePaneView& pane) {
    auto* card = findWidget<Gtk::Widget>(pane, "vorn-load-error");
    return card && card->get_mapped() ? card : nullptr;
}

// The lookup uses `at`, so the service needs a runtime state by the time a step calls this.
const KavoServiceRuntimeState& stateOf(KavoWorkspaceViewModel& vm, const KavoServiceInstance& service) {
    return vm.serviceListing().runtime.runtimeStates.get().at(service.id);
}

// Answers the requests held at `server`, then waits for `service`'s page, "Inbox", to paint in place of the sign.
Script::Step inboxPaintsOnceAnswered(FixtureServer& server, KavoWorkspaceViewModel& vm,
                                     const KavoServiceInstance& service, KavoServicePaneView& pane) {
    // The service is copied into the step, while the server, view model and pane are held by
    // reference and have to outlive it.
    return [&server, &vm, service, &pane] {
        server.releaseHeldBack();
        const auto& state = stateOf(vm, service);
        // The title matters as well as the paint: a page that still calls itself "Waiting" has not
        // received its content, and the step stays open.
        return state.pageShown && state.pageTitle == "Inbox" && !shownSign(pane);
    };
}

// A store of `service` alone, in `temp`.
std::filesystem::path storeHolding(const TemporaryDirectory& temp, const KavoServiceInstance& service) {
    // The store lies inside `temp`, so the temporary directory has to outlive the run that reads
    // it.
    auto directory = temp.path() / "store";
    writeStore(directory, {service});
    return directory;
}

KavoServicePaneView& primaryPane(VornKavoAppDelegate& delegate) {
    // Needs a window whose child is already the main view: the pointer cast gives null for any
    // other child, and the result is used at once.
    return dynamic_cast<KavoMainView*>(delegate.windowController()->window()->get_child())->stage().primaryPane();
}

// Where the shown sign's emblem and name are, once laid out, from the middle of the pane: the window may
// still settle its size while the sign shows.
std::optional<std::pair<graphene_rect_t, graphene_rect_t>> signPlaces(KavoServicePaneView& pane) {
    auto* sign = shownSign(pane);
    if (!sign) return std::nullopt;
    Gtk::Widget* emblem = findWidget<KavoServiceLogoView>(*sign);
    Gtk::Widget* name = findWidget<Gtk::Label>(*sign, "kavo-loading-sign-name");
    graphene_rect_t emblemPlace, namePlace;
    // The null checks come first because the later operands use both pointers. A width of 0 means
    // the emblem has no size yet; the empty result then lets the calling step try again instead of
    // recording a meaningless place.
    if (!emblem || !name || emblem->get_width() == 0 ||
        !gtk_widget_compute_bounds(emblem->gobj(), GTK_WIDGET(pane.gobj()), &emblemPlace) ||
        !gtk_widget_compute_bounds(name->gobj(), GTK_WIDGET(pane.gobj()), &namePlace))
        return std::nullopt;
    const auto fromMiddle = [&pane](graphene_rect_t place) {
        // Measuring from the middle cancels a change of window size. An emblem at x 376 in a pane
        // 800 wide gives 376 - 400 = -24, and centred again at 476 in a pane 1000 wide it still
        // gives -24. The cast to float comes before the division, so a width of 801 keeps its half
        // pixel.
        graphene_rect_offset(&place, -static_cast<float>(pane.get_width()) / 2,
                             -static_cast<float>(pane.get_height()) / 2);
        return place;
    };
    return std::pair(fromMiddle(emblemPlace), fromMiddle(namePlace));
}

}  // namespace

// Holds the page's request at the server so that the sign stays up long enough to be measured
// twice, before and after the spinner appears, then lets the page through and waits for the sign
// to go.
TEST(VornKavoApplication, TheStageShowsTheServicesSignUntilItsPageHasPainted) {
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/inbox", inboxPage);
    // Set before the application starts, so its very first request for the page is held and cannot
    // paint ahead of the checks.
    server.holdBack("/inbox");
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    const auto storeDirectory = storeHolding(temp, mail);
    // Where the emblem and the name were first laid out, and where they are once the spinner shows.
    std::optional<std::pair<graphene_rect_t, graphene_rect_t>> first, withSpinner;

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& pane = primaryPane(delegate);
        return Script::Steps{
            {"the page's request waits at the server while the stage shows the service's emblem and name",
             [&] {
                 auto* sign = shownSign(pane);
                 // Kept from the first check that finds a layout; later checks of this step must
                 // not overwrite it, or the comparison would lose its starting point.
                 if (!first) first = signPlaces(pane);
                 // A held request proves that the page was asked for and is still unanswered, so
                 // the sign is seen during a real wait.
                 return server.heldBackCount() > 0 && sign && containsLabel(*sign, mail.name) &&
                        findWidget<KavoServiceLogoView>(*sign) && first;
             }},
            {"a spinner joins them once the wait lasts",
             [&] {
                 auto* sign = shownSign(pane);
                 return sign && sign->showsSpinner();
             }},
            {"the sign has painted", afterFrames(*window, 20)},
            {"the emblem and the name are where they were",
             [&] {
                 withSpinner = signPlaces(pane);
                 return withSpinner.has_value();
             }},
            screenshotStep(*window, "vornkavo-loading-sign.png"),
            {"the server answers",
             [&] {
                 // Done at once: the effect of the answer is awaited by the next step, so a
                 // failure there is reported under its own name.
                 server.releaseHeldBack();
                 return true;
             }},
            {"the page paints and the sign goes",
             [&] {
                 const auto& state = stateOf(vm, mail);
                 return state.pageShown && state.pageTitle == "Inbox" && !shownSign(pane);
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    // Stops here if either place is missing, for instance after a run that ended early, because
    // the comparisons below dereference both.
    ASSERT_TRUE(first && withSpinner);
    // Within the pixel that centring an odd size rounds away.
    EXPECT_NEAR(first->first.origin.y, withSpinner->first.origin.y, 1) << "the emblem moved";
    EXPECT_NEAR(first->second.origin.y, withSpinner->second.origin.y, 1) << "the name moved";
    EXPECT_NEAR(first->first.origin.x, withSpinner->first.origin.x, 1) << "the emblem moved";
}

// Separates "loaded" from "painted": the document finishes loading with an empty body, and its
// heading is added only after a second request is answered.
TEST(VornKavoApplication, APageThatPaintsAfterItHasLoadedKeepsTheSignUntilItPaints) {
    TemporaryDirectory temp;
    FixtureServer server;
    // Loaded with nothing to paint; its content comes from a request made once it has loaded.
    server.addPage("/inbox",
                   "<html><head><title>Waiting</title></head><body style='font:24px sans-serif'><script>"
                   "addEventListener('load', () => fetch('/content').then(r => r.text()).then(text => {"
                   "document.title = 'Inbox'; document.body.insertAdjacentHTML('beforeend', '<h1>' + text + '</h1>');"
                   "}));</script></body></html>");
    server.addPage("/content", "Inbox");
    // The document itself is answered straight away; holding just its content lets loading finish
    // while there is still nothing to paint.
    server.holdBack("/content");
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    const auto storeDirectory = storeHolding(temp, mail);

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pane = primaryPane(delegate);
        return Script::Steps{
            {"the page has loaded, blank, and the sign stays over it",
             [&] {
                 const auto& state = stateOf(vm, mail);
                 // The script fetches the content from its load handler, so a held request shows
                 // that the handler has run. The title "Waiting" shows that the answer has not
                 // been handled yet.
                 return server.heldBackCount() > 0 && !state.isLoading && state.pageTitle == "Waiting" &&
                        !state.pageShown && shownSign(pane);
             }},
            {"its content arrives, paints, and the sign goes", inboxPaintsOnceAnswered(server, vm, mail, pane)},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST(VornKavoApplication, ASelectedPageThatFailsWhileStartingShowsItsErrorCardInPlaceOfTheSign) {
    TemporaryDirectory temp;
    // The server refuses connections from the start, so the first load fails without any page
    // being served; the Retry step opens it later.
    FixtureServer server(FixtureServer::Start::refusing);
    server.addPage("/inbox", inboxPage);
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    const auto storeDirectory = storeHolding(temp, mail);

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pane = primaryPane(delegate);
        return Script::Steps{
            {"the refused page shows its error card and no sign",
             [&] {
                 auto* card = shownErrorCard(pane);
                 return card && containsLabel(*card, mail.name) && !shownSign(pane);
             }},
            {"Retry waits for the page with the sign again, since it has not painted yet",
             [&, clicked = false]() mutable {
                 // The step may run several times before it succeeds, and the flag keeps it to one
                 // click. It is set after the click, so a check that finds no Retry button yet
                 // returns false and tries again.
                 if (!clicked) {
                     // The hold is placed before the server opens; the other way round, the
                     // retried page could be answered and painted before the sign was seen.
                     server.holdBack("/inbox");
                     server.open();
                     auto* card = shownErrorCard(pane);
                     auto* retry = card ? buttonNamed(*card, "Retry") : nullptr;
                     if (!retry) return false;
                     click(*retry);
                     clicked = true;
                 }
                 return server.heldBackCount() > 0 && shownSign(pane) && !shownErrorCard(pane);
             }},
            {"the page paints in its place", inboxPaintsOnceAnswered(server, vm, mail, pane)},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
