#pragma once

// The workspace's parts and rule classes in the workspace's own wiring (`KavoWorkspaceParts`), without
// the workspace: a test calls one rule class and reads the models that class changed. They run on a real
// store in a temporary folder, with a manual clock and scheduler and the workspace tests' fakes.

#include "app/ViewModels/KavoWorkspaceParts.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_core/WorkspaceFixture.hpp"

namespace vorn::test::rules {

using workspace::FakeAIChat;
using workspace::FakeAppActivation;
using workspace::FakeClipboard;
using workspace::FakeControlAPIServer;
using workspace::FakeDockBadgeRenderer;
using workspace::FakeFilePanels;
using workspace::FakeLanguagePreference;
using workspace::FakeLoginItem;
using workspace::FakeNotifier;
using workspace::FakeOwnerAuthenticator;
using workspace::FakeWebViewPool;
using workspace::service;

class RulePartsFixture : public ::testing::Test {
protected:
    RulePartsFixture() : scheduler(clock) {}

    // Stores the services and the settings, then makes the parts on them, each service with a fresh
    // runtime state and nothing selected. The application's reports go to `reports` as it is then.
    void make(const std::vector<KavoServiceInstance>& services, const KavoSettings& settings = {}) {
        store->saveServices(services);
        store->saveSettings(settings);
        ASSERT_TRUE(store->flush());
        parts = std::make_unique<KavoWorkspaceParts>(dependencies());
        // The badges draw the starting counts on the first turn.
        scheduler.runPending();
    }
    void makeWithABC(const KavoSettings& settings = {}) { make({a, b, c}, settings); }

    // The fakes, as the workspace is given its parts.
    KavoWorkspaceDependencies dependencies() {
        auto dockOwned = std::make_unique<FakeDockBadgeRenderer>();
        dock = dockOwned.get();
        KavoWorkspaceDependencies d;
        d.store = store;
        d.webPool = &pool;
        d.dockBadgeRenderer = std::move(dockOwned);
        d.clock = &clock;
        d.scheduler = &scheduler;
        d.notifier = notifier;
        d.appActivation = activation;
        d.loginItem = loginItem;
        d.filePanels = filePanels;
        d.logger = &logger;
        d.languagePreference = languagePreference;
        d.makeAIChat = [this] {
            auto chat = std::make_unique<FakeAIChat>();
            aiChat = chat.get();
            return chat;
        };
        d.makeControlAPIServer = [this] { return std::make_unique<FakeControlAPIServer>(serverEvents); };
        d.clipboard = clipboard;
        d.ownerAuthenticator = ownerAuthenticator;
        d.reports = reports;
        d.reports.onOpenMainWindowRequested = [this] { ++windowRequests; };
        return d;
    }

    // What the store holds once the saves are written, as the next start reads it.
    KavoSettings storedSettings() {
        EXPECT_TRUE(store->flush());
        return store->loadSettings();
    }
    const std::optional<VornUUID>& selected() const { return parts->selection.selectedServiceID.get(); }
    const KavoSettings& settings() const { return parts->settings.settings.get(); }
    const KavoServiceRuntimeState& state(const VornUUID& id) const { return parts->runtime.stateOf(id); }
    std::string toastText() const {
        const auto& toast = parts->banners.toast.get();
        return toast ? toast->text : std::string();
    }

    KavoServiceInstance a = service("A", 0), b = service("B", 1), c = service("C", 2);
    TemporaryDirectory directory{"vorn-rules"};
    ManualClock clock;
    ManualScheduler scheduler;
    VornAppLogger logger{"VornKavo", directory / "logs"};
    std::shared_ptr<KavoPersistenceStore> store =
        std::make_shared<KavoPersistenceStore>(directory / "store", clock, logger, std::chrono::hours(1));
    FakeWebViewPool pool;
    // Owned by the parts; made with them.
    FakeDockBadgeRenderer* dock = nullptr;
    // Made at the assistant's first use.
    FakeAIChat* aiChat = nullptr;
    std::vector<std::string> serverEvents;
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    std::shared_ptr<FakeAppActivation> activation = std::make_shared<FakeAppActivation>();
    std::shared_ptr<FakeLoginItem> loginItem = std::make_shared<FakeLoginItem>();
    std::shared_ptr<FakeFilePanels> filePanels = std::make_shared<FakeFilePanels>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeOwnerAuthenticator> ownerAuthenticator = std::make_shared<FakeOwnerAuthenticator>();
    std::shared_ptr<FakeLanguagePreference> languagePreference = std::make_shared<FakeLanguagePreference>();
    KavoWorkspaceApplicationReports reports;
    int windowRequests = 0;
    std::unique_ptr<KavoWorkspaceParts> parts;
};

}  // namespace vorn::test::rules
