#include <gtest/gtest.h>

#include <adwaita.h>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/widgetpaintable.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/App/VornKavoMain.hpp"
#include "app/ViewModels/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoFaviconLoader.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSidebarRailView.hpp"
#include "app/Views/KavoWebStageView.hpp"
#include "app/Views/KavoWelcomeQuickAddView.hpp"
#include "core/Services/KavoControlAPIClient.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using vorn::test::afterFrames;
using vorn::test::writeScreenshot;

namespace {

// An application of its own per test process, on the given store.
VornKavoMain::Options optionsOn(const std::filesystem::path& storeDirectory) {
    VornKavoMain::Options options;
    options.applicationID = "com.quillmere.vornkavo.test" + std::to_string(getpid());
    options.storeDirectory = storeDirectory;
    return options;
}

// A script step that writes the window's screenshot and is done at once.
std::function<bool()> screenshotStep(Gtk::Window& window, std::filesystem::path file) {
    return [&window, file = std::move(file)] {
        writeScreenshot(window, file);
        return true;
    };
}

KavoServiceInstance fixtureService(const std::string& name, const std::string& url, std::int64_t order) {
    return KavoServiceInstance::fromTemplate(*KavoServiceCatalog::templateFor("custom"), name, url, false, order);
}

// Drives a running application through `steps`, one after the other, each polled every 50 ms
// until it reports done; gives up after 20 s per step.
class Script {
public:
    using Step = std::function<bool()>;
    Script(std::vector<std::pair<std::string, Step>> steps, std::function<void()> finish)
        : steps_(std::move(steps)), finish_(std::move(finish)) {}

    // Logos look for favicons in the background; ending the process under a search is not tested here.
    void waitForFaviconSearchesBeforeFinishing() {
        steps_.emplace_back("favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; });
    }

    // An application that quits in the middle leaves steps pending: they must not outlive the script.
    ~Script() { timer_.disconnect(); }

    void start() {
        startedAt_ = g_get_monotonic_time();
        timer_ = Glib::signal_timeout().connect([this] { return tick(); }, 50);
    }
    const std::string& failedStep() const { return failed_; }

private:
    bool tick() {
        if (index_ >= steps_.size()) return false;
        if (steps_[index_].second()) {
            ++index_;
            startedAt_ = g_get_monotonic_time();
        } else if (g_get_monotonic_time() - startedAt_ > 20'000'000) {
            failed_ = steps_[index_].first;
            index_ = steps_.size();
        }
        if (index_ < steps_.size()) return true;
        finish_();
        return false;
    }

    std::vector<std::pair<std::string, Step>> steps_;
    std::function<void()> finish_;
    std::size_t index_ = 0;
    gint64 startedAt_ = 0;
    std::string failed_;
    sigc::connection timer_;
};

}  // namespace

TEST(VornKavoApplication, StartsOnAStoreShowsTheRailAndTheSelectedServicesPage) {
    test::TemporaryDirectory temp;
    test::FixtureServer server;
    server.addPage("/inbox",
                   "<html><head><title>(3) Fixture Inbox</title></head>"
                   "<body style='background:#f4f7fb;font:24px sans-serif'><h1>Fixture inbox</h1></body></html>");
    server.addPage("/chat",
                   "<html><head><title>Fixture Chat</title></head>"
                   "<body style='background:#fff4e0;font:24px sans-serif'><h1>Fixture chat</h1></body></html>");
    const auto storeDirectory = temp.path() / "store";
    const auto mail = fixtureService("Fixture Mail", server.url("/inbox"), 0);
    const auto chat = fixtureService("Fixture Chat", server.url("/chat"), 1);
    KavoPersistenceStore store(storeDirectory);
    store.saveServices({mail, chat});
    KavoSettings settings;
    settings.aiAgentControlAPIEnabled = false;
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());

    auto options = optionsOn(storeDirectory);
    std::unique_ptr<Script> script;
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        ASSERT_NE(window, nullptr);
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        ASSERT_NE(root, nullptr);
        auto pageShown = [&vm, root](const KavoServiceInstance& service) {
            const auto& states = vm.runtimeStates.get();
            const auto state = states.find(service.id);
            return vm.selectedServiceID.get() == service.id && state != states.end() &&
                   state->second.lifecycle == KavoServiceLifecycle::awake && !state->second.isLoading &&
                   root->stage().mode() == KavoWebStageView::Mode::single;
        };
        const auto artefacts = std::filesystem::path(VORN_BINARY_DIR) / "tests" / "artefacts";
        script = std::make_unique<Script>(
            std::vector<std::pair<std::string, Script::Step>>{
                {"window shown with one rail row per service",
                 [window, root] {
                     return window->get_visible() && window->get_width() > 0 && root->rail().rows().size() == 2;
                 }},
                {"the first service's page is live", [=] { return pageShown(mail); }},
                {"its title reached the view model",
                 [&vm, mail] { return vm.runtimeStates.get().at(mail.id).pageTitle == "(3) Fixture Inbox"; }},
                {"the page has painted", afterFrames(*window, 30)},
                {"screenshot of the first page", screenshotStep(*window, artefacts / "vornkavo-window.png")},
                {"selecting the second service shows its page",
                 [&vm, chat, pageShown, started = false]() mutable {
                     if (!started) vm.selectService(chat.id, true);
                     started = true;
                     return pageShown(chat);
                 }},
                {"the second page has painted", afterFrames(*window, 30)},
                {"screenshot of the second page",
                 screenshotStep(*window, artefacts / "vornkavo-window-second-service.png")},
            },
            [&delegate] { delegate.requestTermination(); });
        script->waitForFaviconSearchesBeforeFinishing();
        script->start();
    };
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->failedStep(), "");
}

TEST(VornKavoApplication, WithoutServicesTheWelcomeScreenAddsTheTickedTemplatesInPopularOrder) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoSettings settings;
    settings.aiAgentControlAPIEnabled = false;
    KavoPersistenceStore store(storeDirectory);
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());

    auto options = optionsOn(storeDirectory);
    std::unique_ptr<Script> script;
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto* root = dynamic_cast<KavoMainView*>(window->get_child());
        ASSERT_NE(root, nullptr);
        auto& welcome = root->stage().welcomeView();
        const auto artefacts = std::filesystem::path(VORN_BINARY_DIR) / "tests" / "artefacts";
        script = std::make_unique<Script>(
            std::vector<std::pair<std::string, Script::Step>>{
                {"the welcome screen is shown",
                 [window, root] {
                     return window->get_visible() && root->stage().mode() == KavoWebStageView::Mode::welcome &&
                            root->rail().rows().empty();
                 }},
                {"adding with nothing ticked only warns",
                 [&vm, &welcome] {
                     welcome.addSelected();
                     return vm.services.get().empty() && vm.toast.get() && vm.toast.get()->isWarning;
                 }},
                {"tiles ticked in another order",
                 [&welcome] {
                     for (const char* id : {"gmail", "whatsapp", "slack", "telegram"}) welcome.toggle(id);
                     welcome.toggle("telegram");  // ticked twice: unticked again
                     return true;
                 }},
                {"the welcome page has painted", afterFrames(*window, 10)},
                {"screenshot of the welcome screen", screenshotStep(*window, artefacts / "vornkavo-welcome.png")},
                {"adding creates the services in popular-list order and selects the first",
                 [&vm, &welcome, root, started = false]() mutable {
                     if (!started) welcome.addSelected();
                     started = true;
                     const auto& services = vm.services.get();
                     if (services.size() != 3 || root->rail().rows().size() != 3) return false;
                     EXPECT_EQ(services[0].name, "WhatsApp");
                     EXPECT_EQ(services[1].name, "Slack");
                     EXPECT_EQ(services[2].name, "Gmail");
                     return vm.selectedServiceID.get() == services[0].id &&
                            root->stage().mode() == KavoWebStageView::Mode::single;
                 }},
            },
            [&delegate] { delegate.requestTermination(); });
        script->waitForFaviconSearchesBeforeFinishing();
        script->start();
    };
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->failedStep(), "");
    // The services were saved at once.
    EXPECT_EQ(KavoPersistenceStore(storeDirectory).loadServices().size(), 3u);
}

TEST(VornKavoApplication, TheControlAPIAnswersWhileTheWindowIsHidden) {
    test::TemporaryDirectory temp;
    const auto storeDirectory = temp.path() / "store";
    KavoPersistenceStore store(storeDirectory);
    store.saveServices({fixtureService("Fixture Mail", "http://127.0.0.1:9/inbox", 0)});
    KavoSettings settings;
    const int port = 20000 + getpid() % 20000;  // apart from other test processes and the default port
    settings.aiAgentControlAPIPort = port;
    settings.lazyLoadOnLaunch = true;
    store.saveSettings(settings);
    ASSERT_TRUE(store.flush());

    auto options = optionsOn(storeDirectory);
    std::unique_ptr<Script> script;
    std::thread caller;
    std::atomic<bool> answered{false};
    std::optional<tl::expected<nlohmann::json, KavoControlAPIError>> answer;
    options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
        auto* window = delegate.windowController()->window();
        script = std::make_unique<Script>(
            std::vector<std::pair<std::string, Script::Step>>{
                {"the window is hidden",
                 [window] {
                     window->set_visible(false);
                     return !window->get_visible();
                 }},
                {"a client asks for the services while the window is hidden",
                 [&, started = false]() mutable {
                     if (!started)
                         caller = std::thread([&] {
                             answer = KavoControlAPIClient(port, storeDirectory)
                                          .requestSync("/api/services", "GET", std::nullopt, 10);
                             answered = true;
                         });
                     started = true;
                     return answered.load();
                 }},
            },
            [&delegate] { delegate.requestTermination(); });
        script->waitForFaviconSearchesBeforeFinishing();
        script->start();
    };
    EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
    if (caller.joinable()) caller.join();
    EXPECT_EQ(script->failedStep(), "");
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << answer->error().description;
    EXPECT_NE(answer->value().dump().find("Fixture Mail"), std::string::npos) << answer->value().dump();
}

TEST(VornKavoApplication, ClosingTheWindowHidesOrQuitsAsTheSettingSays) {
    // Asking comes up because the selected service is awake; the test keeps it in the background.
    struct Case {
        KavoWindowCloseBehavior behavior;
        bool quits;
    };
    for (const auto& c : {Case{KavoWindowCloseBehavior::hideToMenuBar, false},
                          Case{KavoWindowCloseBehavior::quit, true}, Case{KavoWindowCloseBehavior::ask, false}}) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        test::TemporaryDirectory temp;
        const auto storeDirectory = temp.path() / "store";
        KavoPersistenceStore store(storeDirectory);
        store.saveServices({fixtureService("Fixture Mail", "http://127.0.0.1:9/inbox", 0)});
        KavoSettings settings;
        settings.aiAgentControlAPIEnabled = false;
        settings.closeBehavior = c.behavior;
        store.saveSettings(settings);
        ASSERT_TRUE(store.flush());

        auto options = optionsOn(storeDirectory);
        std::unique_ptr<Script> script;
        bool finishedByTest = false;
        options.afterLaunch = [&](VornKavoAppDelegate& delegate) {
            auto* window = delegate.windowController()->window();
            std::vector<std::pair<std::string, Script::Step>> steps{
                {"favicon searches have ended", [] { return KavoFaviconLoader::searchesInFlight() == 0; }},
                {"the window is shown", [window] { return window->get_visible(); }},
                {"the window is closed",
                 [window] {
                     window->close();
                     return true;
                 }},
            };
            if (c.behavior == KavoWindowCloseBehavior::ask)
                steps.emplace_back("the question is answered with keep in background", [] {
                    for (auto* toplevel : Gtk::Window::list_toplevels())
                        if (ADW_IS_MESSAGE_DIALOG(toplevel->gobj())) {
                            adw_message_dialog_response(ADW_MESSAGE_DIALOG(toplevel->gobj()), "keep");
                            return true;
                        }
                    return false;
                });
            if (c.quits)
                steps.emplace_back("the application quits", [] { return false; });
            else
                steps.emplace_back("the window is hidden and the application runs on",
                                   [window] { return !window->get_visible(); });
            script = std::make_unique<Script>(std::move(steps), [&finishedByTest, &delegate] {
                finishedByTest = true;
                delegate.requestTermination();
            });
            script->start();
        };
        EXPECT_EQ(VornKavoMain::run(0, nullptr, options), 0);
        ASSERT_TRUE(script);
        EXPECT_EQ(script->failedStep(), "");
        EXPECT_EQ(finishedByTest, !c.quits);
    }
}
