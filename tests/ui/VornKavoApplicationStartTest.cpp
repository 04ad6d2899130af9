// Starting the application: the rail and the selected page, the welcome screen, and the header's
// navigation of the shown page.

#include <gtest/gtest.h>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoActiveServiceBar.hpp"
#include "app/Views/KavoHeaderBarView.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app/Views/KavoWelcomeQuickAddView.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "support/webkit/LoopbackServiceTemplates.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

// The two services are on disk before the application starts, so the rail rows and the selection
// come from reading the store, not from calls made by the test. Mail has position 0 and is
// expected to be selected without any click; chat is then selected through the view model.
TEST(VornKavoApplication, StartsOnAStoreShowsTheRailAndTheSelectedServicesPage) {
    TemporaryDirectory temp;
    FixtureServer server;
    server.addPage("/inbox",
                   "<html><head><title>(3) Fixture Inbox</title></head>"
                   "<body style='background:#f4f7fb;font:24px sans-serif'><h1>Fixture inbox</h1></body></html>");
    server.addPage("/chat",
                   "<html><head><title>Fixture Chat</title></head>"
                   "<body style='background:#fff4e0;font:24px sans-serif'><h1>Fixture chat</h1></body></html>");
    const auto storeDirectory = temp.path() / "store";
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 1);
    writeStore(storeDirectory, {mail, chat});

    // A step is asked again while it returns false, and the next one starts after it has returned
    // true. Conditions can therefore simply report the present state, while a step that also acts
    // needs a flag to act once.
    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        // The cast gives null if the window's child is of another type. The first step tests root
        // before using it, and the later steps that dereference it run after that one has passed.
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        // Returns a function instead of the widget, so the pool is asked for the web view when the
        // painting step runs. While this list of steps is being built, the page may have no view
        // yet.
        const auto pageOf = [&pool](const KavoServiceInstance& service) {
            return [&pool, id = service.id] { return GTK_WIDGET(pool.existingWebView(id)); };
        };
        // Selection alone is not enough: the service must also be awake, done loading and alone on
        // the stage. A service without a runtime state yet counts as not shown, hence the find and
        // the comparison with end before the state is read.
        auto pageShown = [&vm, root](const KavoServiceInstance& service) {
            const auto& states = vm.serviceListing().runtime.runtimeStates.get();
            const auto state = states.find(service.id);
            return vm.serviceListing().selection.selectedServiceID.get() == service.id && state != states.end() &&
                   state->second.lifecycle == KavoServiceLifecycle::awake && !state->second.isLoading &&
                   root->stage().mode() == KavoWebStageView::Mode::single;
        };
        // The steps outlive this function, so its local helpers and the root pointer are captured
        // by copy. Capturing vm and pool by reference is fine, because they refer to the
        // delegate's own objects and not to locals.
        return Script::Steps{
            {"window shown with one rail row per service",
             [window, root] {
                 return root && window->get_visible() && window->get_width() > 0 && root->rail().rows().size() == 2;
             }},
            {"the first service's page is live", [=] { return pageShown(mail); }},
            {"its title reached the view model",
             [&vm, mail] {
                 // The at call would throw for an unknown id, but the step before has already
                 // found this service's state. The title is expected whole, with its "(3)" prefix
                 // still in place.
                 return vm.serviceListing().runtime.runtimeStates.get().at(mail.id).pageTitle == "(3) Fixture Inbox";
             }},
            {"the page has painted", afterDrawingShows(*window, pageOf(mail))},
            screenshotStep(*window, "vornkavo-window.png"),
            {"selecting the second service shows its page",
             [&vm, chat, pageShown, started = false]() mutable {
                 // The started flag lives in the closure, which is why the lambda is mutable. The
                 // selection is made on the first call, and later calls just wait for the chat
                 // page to finish loading.
                 if (!started) vm.serviceListing().choosing.selectService(chat.id, true);
                 started = true;
                 return pageShown(chat);
             }},
            {"the second page has painted", afterDrawingShows(*window, pageOf(chat))},
            screenshotStep(*window, "vornkavo-window-second-service.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}

TEST(VornKavoApplication, WithoutServicesTheWelcomeScreenAddsTheTickedTemplatesInPopularOrder) {
    TemporaryDirectory temp;
    FixtureServer server;
    // Nothing calls this object again, but it must stay alive during the run: the check at the end
    // expects the added service to point at a page of this server.
    const LoopbackServiceTemplates templates(server);
    const auto storeDirectory = temp.path() / "store";
    writeStore(storeDirectory, {});

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        auto& welcome = root->stage().welcomeView();
        return Script::Steps{
            {"the welcome screen is shown",
             [window, root] {
                 return window->get_visible() && root->stage().mode() == KavoWebStageView::Mode::welcome &&
                        root->rail().rows().empty();
             }},
            {"adding with nothing ticked only warns",
             [&vm, &welcome] {
                 // This step has no flag, so it may add again on a repeated call. With nothing
                 // ticked that must leave the list empty, which is checked along with the warning.
                 welcome.addSelected();
                 return vm.serviceListing().serviceList.services.get().empty() && vm.presentation().toast().get() &&
                        vm.presentation().toast().get()->isWarning;
             }},
            {"tiles ticked in another order",
             [&welcome] {
                 // Gmail is ticked first but expected last, so a list kept in ticking order would
                 // fail the later name checks. The step returns true straight away; running it
                 // twice would untick the tiles.
                 for (const char* id : {"gmail", "whatsapp", "slack", "telegram"}) welcome.toggle(id);
                 welcome.toggle("telegram");  // ticked twice: unticked again
                 return true;
             }},
            {"the welcome page has painted", afterFrames(*window, 10)},
            screenshotStep(*window, "vornkavo-welcome.png"),
            {"adding creates the services in popular-list order and selects the first",
             [&vm, &welcome, root, started = false]() mutable {
                 if (!started) welcome.addSelected();
                 started = true;
                 const auto& services = vm.serviceListing().serviceList.services.get();
                 // Three is the four ticked tiles less telegram. Waiting for both the list and the
                 // rail keeps the indexing below within bounds and allows for rows that appear
                 // later than the services.
                 if (services.size() != 3 || root->rail().rows().size() != 3) return false;
                 // These expectations do not end the step, so a wrong order fails the test even if
                 // the step itself goes on to return true.
                 EXPECT_EQ(services[0].name, "WhatsApp");
                 EXPECT_EQ(services[1].name, "Slack");
                 EXPECT_EQ(services[2].name, "Gmail");
                 return vm.serviceListing().selection.selectedServiceID.get() == services[0].id &&
                        root->stage().mode() == KavoWebStageView::Mode::single;
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    // The services were saved at once, each with its template's page.
    const auto stored = KavoPersistenceStore(storeDirectory).loadServices();
    // An assertion instead of an expectation, because the next line indexes the first element and
    // must not run on an empty list.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].urlString, server.url(LoopbackServiceTemplates::pagePath("whatsapp")));
}

TEST(VornKavoApplication, TheHeaderTakesTheSelectedPageBackAndForwardAndReloadsIt) {
    TemporaryDirectory temp;
    FixtureServer server;
    // Each page counts its loads in the tab's session storage and shows the count in its title.
    const auto page = [](const std::string& name) {
        // A missing count reads as null and becomes 0, so the first load of One is titled "One 1"
        // and the next "One 2". The key is the page's name, which keeps the counts of One and Two
        // apart.
        return "<html><head><script>const n = Number(sessionStorage.getItem('" + name +
               "') || 0) + 1; sessionStorage.setItem('" + name + "', n); document.title = '" + name +
               " ' + n;</script></head><body style='font:24px sans-serif'><h1>" + name + "</h1></body></html>";
    };
    server.addPage("/one", page("One"));
    server.addPage("/two", page("Two"));
    const auto storeDirectory = temp.path() / "store";
    const auto service = fixtureService("Fixture Pages", server.url("/one"), 0);
    writeStore(storeDirectory, {service});

    const auto run = runScripted(optionsOn(storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        auto& bar = root->header().activeServiceBar();
        // Compares the complete title, count included, so a caller can tell a first load from a
        // repeated one. A page still loading does not match, even if its title already does.
        const auto settledOn = [&vm, id = service.id](const std::string& title) {
            const auto& states = vm.serviceListing().runtime.runtimeStates.get();
            const auto state = states.find(id);
            return state != states.end() && !state->second.isLoading && state->second.pageTitle == title;
        };
        // Waits for the button to become sensitive, clicks it once, and does not consult done
        // before that. Without the flag, repeated calls could click again and move further through
        // the history than the step means to.
        const auto clickOnce = [](Gtk::Button& button, std::function<bool()> done) {
            return [&button, done, clicked = false]() mutable {
                if (!clicked && button.get_sensitive()) {
                    click(button);
                    clicked = true;
                }
                return clicked && done();
            };
        };
        return Script::Steps{
            {"the first page is live with the bar shown",
             [&bar, settledOn] { return settledOn("One 1") && bar.get_visible(); }},
            {"back and forward are off without history",
             [&bar] { return !bar.backButton().get_sensitive() && !bar.forwardButton().get_sensitive(); }},
            {"a second page is opened in the same view",
             [&pool, &server, settledOn, id = service.id, started = false]() mutable {
                 // Loading under the same service id keeps the view, so the first page becomes
                 // history that back can return to. Two has its own count and starts at "Two 1".
                 if (!started) pool.loadURL(server.url("/two"), id);
                 started = true;
                 return settledOn("Two 1");
             }},
            {"back is offered", [&bar] { return bar.backButton().get_sensitive(); }},
            {"back returns to the first page with forward offered",
             clickOnce(bar.backButton(),
                       [&bar, settledOn] {
                           // Both titles are accepted because WebKit may restore the page from its
                           // cache without running the script, leaving "One 1", or load it anew,
                           // giving "One 2".
                           return (settledOn("One 1") || settledOn("One 2")) && bar.forwardButton().get_sensitive();
                       })},
            {"forward goes to the second page again",
             clickOnce(bar.forwardButton(), [settledOn] { return settledOn("Two 1") || settledOn("Two 2"); })},
            {"reload loads it once more",
             [&vm, &bar, id = service.id, clicked = false, before = std::string()]() mutable {
                 if (!clicked) {
                     // The count at this point depends on how forward brought the page back, so
                     // the title is noted before the click and a changed one is awaited: "Two 1"
                     // has to become "Two 2", or "Two 2" become "Two 3".
                     before = vm.serviceListing().runtime.runtimeStates.get().at(id).pageTitle;
                     click(bar.reloadButton());
                     clicked = true;
                 }
                 const auto& state = vm.serviceListing().runtime.runtimeStates.get().at(id);
                 // Not loading is also true just after the click, before the reload has begun, so
                 // the title must differ as well. The rfind from position 0 tests that it still
                 // starts with "Two ", meaning that reload stayed on the second page.
                 return !state.isLoading && state.pageTitle != before && state.pageTitle.rfind("Two ", 0) == 0;
             }},
            {"the page has painted",
             afterDrawingShows(*window, [&pool, id = service.id] { return GTK_WIDGET(pool.existingWebView(id)); })},
            screenshotStep(*window, "vornkavo-window-header.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
