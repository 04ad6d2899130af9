#pragma once

// Fakes behind the workspace's interfaces and a fixture that builds the view model on a real
// store in a temporary folder, with a manual clock and scheduler.

#include "app/Agent/KavoAgentActionDriver.hpp"
#include "app/Agent/KavoPageAgentScriptSource.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"
#include "support/unit/ManualClock.hpp"
#include "support/unit/ManualScheduler.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/unit/UnresolvableHost.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_core/ScriptedWebViewPool.hpp"

namespace vorn::test::workspace {

class FakeWebViewPool final : public ScriptedWebViewPool {
public:
    std::vector<VornUUID> created;     // every web view made, in order
    std::vector<VornUUID> hibernated;  // every hibernate call, resident or not
    int downloadCleanups = 0;
    std::vector<VornUUID> clearedSessions;  // session ids whose website data was asked to go
    std::vector<std::function<void()>> pendingClears;
    std::vector<std::pair<VornUUID, bool>> mutes;
    std::vector<KavoServiceInstance> configured;
    std::vector<std::pair<VornUUID, std::string>> loads;
    std::vector<std::pair<VornUUID, bool>> reloads;      // service and hard
    std::vector<std::pair<VornUUID, int>> historySteps;  // service and -1 (back) or +1 (forward)
    std::vector<std::pair<VornUUID, double>> zooms;
    struct FindCall {
        std::string query;
        bool caseSensitive = false;
        bool backwards = false;
        VornUUID serviceID;
        std::function<void(bool)> completion;  // held until the test answers
    };
    std::vector<FindCall> finds;
    std::vector<VornUUID> clearedFinds;
    std::map<VornUUID, std::string> pageAddresses;  // what currentURL answers
    std::vector<std::string>* journal = nullptr;    // shared order of events, when a test wants one

    void reload(const VornUUID& id, bool hard) override { reloads.emplace_back(id, hard); }
    void goBack(const VornUUID& id) override { historySteps.emplace_back(id, -1); }
    void goForward(const VornUUID& id) override { historySteps.emplace_back(id, +1); }
    void setZoom(double zoom, const VornUUID& id) override { zooms.emplace_back(id, zoom); }
    void find(const std::string& query, bool caseSensitive, bool backwards, const VornUUID& id,
              std::function<void(bool)> completion) override {
        finds.push_back({query, caseSensitive, backwards, id, std::move(completion)});
    }
    void clearFind(const VornUUID& id) override { clearedFinds.push_back(id); }
    std::optional<std::string> currentURL(const VornUUID& id) const override {
        const auto found = pageAddresses.find(id);
        if (found == pageAddresses.end() || !resident.contains(id)) return std::nullopt;
        return found->second;
    }
    void ensureWebView(const KavoServiceInstance& service) override {
        if (resident.insert(service.id).second) created.push_back(service.id);
    }
    void hibernate(const VornUUID& id) override {
        hibernated.push_back(id);
        resident.erase(id);
        note("hibernate");
    }
    // Tears the web view down at once and holds the completion until the test finishes the clears.
    void clearSession(const KavoServiceInstance& service, std::function<void()> completion) override {
        hibernate(service.id);
        clearedSessions.push_back(service.sessionID);
        pendingClears.push_back(std::move(completion));
    }
    void finishClears() {
        auto pending = std::move(pendingClears);
        pendingClears.clear();
        for (auto& completion : pending) completion();
    }
    void setMuted(bool muted, const VornUUID& id) override { mutes.emplace_back(id, muted); }
    void applyUpdatedConfiguration(const KavoServiceInstance& service) override { configured.push_back(service); }
    void loadURL(const std::string& url, const VornUUID& id) override { loads.emplace_back(id, url); }
    void cancelAndCleanupActiveDownloads() override {
        ++downloadCleanups;
        note("downloads");
    }

private:
    void note(const std::string& event) {
        if (journal) journal->push_back(event);
    }
};

class FakeClipboard final : public KavoClipboardWriter {
public:
    std::vector<std::string> copied;
    void copyPlainText(const std::string& text) override { copied.push_back(text); }
};

class FakeURLOpener final : public KavoDefaultURLOpener {
public:
    std::vector<std::string> opened;
    void openWithDefaultHandler(const std::string& url) override { opened.push_back(url); }
};

// Holds each offered link until the test answers for the agent browser.
class FakeAgentBrowserLinks final : public KavoAgentBrowserLinkHandoff {
public:
    struct Offer {
        std::string url;
        std::string agentID;
        bool bringToFront = false;
        std::function<void(bool)> completion;
    };
    std::vector<Offer> offers;
    void openExternalLink(const std::string& url, const std::string& agentID, bool bringToFront,
                          std::function<void(bool)> completion) override {
        offers.push_back({url, agentID, bringToFront, std::move(completion)});
    }
};

class FakeDockBadgeRenderer final : public KavoDockBadgeRendering {
public:
    std::vector<KavoDockBadgePlan> applied;  // every plan handed over, equal or not
    int resets = 0;
    int attentionRequests = 0;
    int attentionEnds = 0;
    std::vector<std::string>* journal = nullptr;

    void apply(const KavoDockBadgePlan& plan) override { applied.push_back(plan); }
    void reset() override {
        ++resets;
        if (journal) journal->push_back("dock reset");
    }
    void requestAttention() override { ++attentionRequests; }
    void endAttentionRequest() override { ++attentionEnds; }
};

class FakeNotifier final : public KavoNativeNotifier {
public:
    std::vector<KavoNativeNotification> posted;
    ActivationHandler handler;
    void post(const KavoNativeNotification& n) override { posted.push_back(n); }
    void setActivationHandler(ActivationHandler h) override { handler = std::move(h); }
};

// Counts live observations, so a test sees when the workspace lets go of one.
class FakeObservation final : public KavoObservation {
public:
    explicit FakeObservation(int& live) : live_(live) { ++live_; }
    ~FakeObservation() override { --live_; }

private:
    int& live_;
};

class FakeDataChangedSource final : public KavoDataChangedSource {
public:
    int live = 0;
    std::function<void()> handler;
    std::unique_ptr<KavoObservation> observe(std::function<void()> h) override {
        handler = std::move(h);
        return std::make_unique<FakeObservation>(live);
    }
    void fire() {
        if (live > 0 && handler) handler();
    }
};

class FakeAppActivation final : public KavoAppActivation {
public:
    bool active = true;
    int live = 0;
    std::function<void(bool)> handler;
    bool isActive() const override { return active; }
    std::unique_ptr<KavoObservation> observe(std::function<void(bool)> h) override {
        handler = std::move(h);
        return std::make_unique<FakeObservation>(live);
    }
    void change(bool nowActive) {
        active = nowActive;
        if (live > 0 && handler) handler(nowActive);
    }
};

class FakeLoginItem final : public KavoLoginItemControl {
public:
    bool present = false;
    bool writable = true;
    bool exists() const override { return present; }
    bool setEnabled(bool enabled) override {
        if (enabled && !writable) return false;
        present = enabled;
        return true;
    }
};

// Keeps what its maker was handed.
class FakeAIChat final : public KavoAIChatControl {
public:
    FakeAIChat(KavoAgentWorkspace workspace, KavoAgentActions& driver)
        : workspace(std::move(workspace)), driver(driver) {}
    KavoAgentWorkspace workspace;
    KavoAgentActions& driver;
    bool running = false;
    std::vector<std::string> prompts;
    int stops = 0;
    bool isRunning() const override { return running; }
    void runPrompt(const std::string& prompt) override { prompts.push_back(prompt); }
    void stopRunning() override {
        ++stops;
        running = false;
    }
};

// Writes down each start and stop, and keeps what its maker was handed.
class FakeControlAPIServer final : public KavoControlAPIServerControl {
public:
    FakeControlAPIServer(std::vector<std::string>& events, KavoControlAPIWorkspace workspace, KavoAgentActions& driver)
        : events(events), workspace(std::move(workspace)), driver(driver) {}
    std::vector<std::string>& events;
    KavoControlAPIWorkspace workspace;
    KavoAgentActions& driver;
    bool running = false;
    int port = 0;
    void start(int p) override {
        events.push_back("start " + std::to_string(p));
        running = true;
        port = p;
    }
    void stop() override {
        events.push_back("stop");
        running = false;
    }
    bool isRunning() const override { return running; }
    int boundPort() const override { return port; }
};

// Records each panel and holds its answer until the test gives it, as the user would.
class FakeFilePanels final : public KavoFilePanelPresenter {
public:
    struct Request {
        bool save = false;
        std::string title;
        std::string suggestedFileName;
        Completion completion;
    };
    std::vector<Request> requests;

    void presentSavePanel(const std::string& title, const std::string& suggestedFileName,
                          Completion completion) override {
        requests.push_back({true, title, suggestedFileName, std::move(completion)});
    }
    void presentOpenPanel(const std::string& title, Completion completion) override {
        requests.push_back({false, title, {}, std::move(completion)});
    }
    // Answers the latest panel.
    void answer(std::optional<std::filesystem::path> file) {
        ASSERT_FALSE(requests.empty());
        auto completion = std::exchange(requests.back().completion, nullptr);
        completion(std::move(file));
    }
    // As the desktop's panels: each one still open answers nothing.
    void closeOpenPanels() override {
        for (auto& request : requests)
            if (auto completion = std::exchange(request.completion, nullptr)) completion(std::nullopt);
    }
};

// A configured service with fresh ids, created long ago. A view that shows its logo searches the favicon
// of its address, which therefore asks no resolver.
inline KavoServiceInstance service(const std::string& name, std::int64_t orderIndex, bool keepAwake = false) {
    KavoServiceInstance s;
    s.id = VornUUID::random();
    s.sessionID = VornUUID::random();
    s.name = name;
    s.templateID = "custom";
    s.urlString = "https://" + test::unresolvableHost() + "/";
    s.orderIndex = orderIndex;
    s.keepAwake = keepAwake;
    s.createdAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    return s;
}

// The language preference in memory, so that tests never write the user defaults.
class FakeLanguagePreference final : public KavoLanguagePreference {
public:
    VornLanguage language = VornLanguage::en;
    std::vector<VornLanguageSelection> chosen;
    VornLanguage current() const override { return language; }
    void choose(const VornLanguageSelection& selection) override {
        chosen.push_back(selection);
        language = selection.resolvedLanguage();
    }
};

// Holds every check until the test answers it.
class FakeOwnerAuthenticator final : public KavoDeviceOwnerAuthenticator {
public:
    struct Check {
        std::string password;
        Completion completion;
        void accept() const { completion({Verdict::accepted, "accepted"}); }
        void refuse() const { completion({Verdict::rejected, "Authentication failure"}); }
        void cannotCheck(const std::string& reason) const { completion({Verdict::uncheckable, reason}); }
    };
    std::vector<Check> checks;
    void evaluate(KavoOwnerPassword password, Completion completion) override {
        checks.push_back({std::string(password.view()), std::move(completion)});
    }
};

class WorkspaceFixture : public ::testing::Test {
protected:
    WorkspaceFixture() : scheduler(clock) {}

    // The fixture's own saves are another program's, which reach the disk at once, after what the application's
    // store has still to write.
    void saveServices(const std::vector<KavoServiceInstance>& list) {
        (void)store->flush();
        KavoPersistenceStore other(store->baseDirectory(), clock, logger);
        other.saveServices(list);
        ASSERT_TRUE(other.flush());
    }
    // Stores A, B and C (in that order) with the settings, then builds the view model.
    void makeWithABC(const KavoSettings& s = {}) {
        saveServices({a, b, c});
        saveSettings(s);
        make();
    }
    void saveSettings(const KavoSettings& s) {
        (void)store->flush();
        KavoPersistenceStore other(store->baseDirectory(), clock, logger);
        other.saveSettings(s);
        ASSERT_TRUE(other.flush());
    }

    // Builds the view model on what the store holds now.
    void make() {
        // A view model made again, as at the next start, gets a fresh pool; the one it replaces keeps
        // its own until it is gone.
        auto previousPool = std::exchange(lentPool, std::make_unique<FakeWebViewPool>());
        vm = std::make_unique<KavoWorkspaceViewModel>(dependencies());
    }

    // The fakes as the workspace is given them: `lentPool` and a fresh dock.
    KavoWorkspaceDependencies dependencies() {
        auto dockOwned = std::make_unique<FakeDockBadgeRenderer>();
        pool = lentPool.get();
        dock = dockOwned.get();
        pool->journal = &journal;
        dock->journal = &journal;
        KavoWorkspaceDependencies d;
        d.store = store;
        d.webPool = pool;
        d.dockBadgeRenderer = std::move(dockOwned);
        d.clock = &clock;
        d.scheduler = &scheduler;
        d.notifier = notifier;
        d.dataChangedSource = dataChanged;
        d.appActivation = activation;
        d.loginItem = loginItem;
        d.filePanels = filePanels;
        d.logger = &logger;
        d.languagePreference = languagePreference;
        // The real driver; the assistant and the server fakes.
        d.makeAgentDriver = [this](KavoAgentWorkspace workspace) {
            ++driversMade;
            return std::make_unique<KavoAgentActionDriver>(std::move(workspace), agentScripts, scheduler);
        };
        d.makeAIChat = [this](KavoAgentWorkspace workspace, KavoAgentActions& driver) {
            ++aiChatsMade;
            auto chat = std::make_unique<FakeAIChat>(std::move(workspace), driver);
            aiChat = chat.get();
            return chat;
        };
        d.makeControlAPIServer = [this](KavoControlAPIWorkspace workspace, KavoAgentActions& driver) {
            ++serversMade;
            auto server = std::make_unique<FakeControlAPIServer>(serverEvents, std::move(workspace), driver);
            controlAPIServer = server.get();
            return server;
        };
        d.clipboard = clipboard;
        d.urlOpener = urlOpener;
        d.agentBrowserLinks = agentBrowserLinks;
        d.ownerAuthenticator = ownerAuthenticator;
        d.reports = forwardedReports();
        return d;
    }

    // The view model's reports reach whatever `reports` holds at the time, so a test may listen
    // from any point on.
    KavoWorkspaceApplicationReports forwardedReports() {
        return {.onOpenMainWindowRequested = [this] {
            if (reports.onOpenMainWindowRequested) reports.onOpenMainWindowRequested();
        }};
    }

    const KavoServiceRuntimeState& state(const VornUUID& id) const {
        return vm->serviceListing().runtime.runtimeStates.get().at(id);
    }
    bool hasState(const VornUUID& id) const { return vm->serviceListing().runtime.runtimeStates.get().count(id) > 0; }
    std::vector<std::string> serviceNames() const {
        std::vector<std::string> names;
        for (const auto& s : vm->serviceListing().serviceList.services.get()) names.push_back(s.name);
        return names;
    }
    std::string toastText() const {
        return vm->presentation().toast().get() ? vm->presentation().toast().get()->text : std::string();
    }

    // Pool reports, as the real pool makes them.
    void title(const VornUUID& id, const std::string& text, const std::string& url = {}) {
        pool->reports.pages->titleReported(id, text, url);
    }
    void badge(const VornUUID& id, int count, bool flag) { pool->reports.pages->badgeReported(id, count, flag); }
    void notify(const VornUUID& id, const std::string& t, const std::string& body = "body",
                std::optional<std::string> tag = std::nullopt, bool silent = false) {
        pool->reports.notifications->receive(t, body, tag, silent, id);
    }

    KavoServiceInstance a = service("A", 0), b = service("B", 1), c = service("C", 2);
    TemporaryDirectory directory{"vorn-workspace"};
    ManualClock clock;
    ManualScheduler scheduler;
    VornAppLogger logger{"VornKavo", directory / "logs"};
    // Writes only when flushed, so a test that expects the disk to be current says so.
    std::shared_ptr<KavoPersistenceStore> store =
        std::make_shared<KavoPersistenceStore>(directory / "store", clock, logger, std::chrono::hours(1));
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    std::shared_ptr<FakeDataChangedSource> dataChanged = std::make_shared<FakeDataChangedSource>();
    std::shared_ptr<FakeAppActivation> activation = std::make_shared<FakeAppActivation>();
    std::shared_ptr<FakeLoginItem> loginItem = std::make_shared<FakeLoginItem>();
    std::shared_ptr<FakeFilePanels> filePanels = std::make_shared<FakeFilePanels>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeURLOpener> urlOpener = std::make_shared<FakeURLOpener>();
    std::shared_ptr<FakeAgentBrowserLinks> agentBrowserLinks = std::make_shared<FakeAgentBrowserLinks>();
    std::shared_ptr<FakeOwnerAuthenticator> ownerAuthenticator = std::make_shared<FakeOwnerAuthenticator>();
    std::shared_ptr<FakeLanguagePreference> languagePreference = std::make_shared<FakeLanguagePreference>();
    std::vector<std::string> journal;
    std::vector<std::string> serverEvents;
    int driversMade = 0;
    int aiChatsMade = 0;
    int serversMade = 0;
    KavoWorkspaceApplicationReports reports;
    FakeAIChat* aiChat = nullptr;
    FakeControlAPIServer* controlAPIServer = nullptr;
    KavoPageAgentScriptSource agentScripts;
    // Lent to the view model, which goes first.
    std::unique_ptr<FakeWebViewPool> lentPool;
    FakeWebViewPool* pool = nullptr;
    FakeDockBadgeRenderer* dock = nullptr;
    std::unique_ptr<KavoWorkspaceViewModel> vm;
};

}  // namespace vorn::test::workspace
