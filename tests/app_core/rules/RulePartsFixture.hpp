#pragma once

// The workspace's parts and rule classes wired to each other as the workspace wires them, but without
// it: a test calls one rule class and reads the models that class changed. They run on a real store in
// a temporary folder, with a manual clock and scheduler and the workspace tests' fakes.

#include "app/ViewModels/KavoBadgeSummaries.hpp"
#include "app/ViewModels/KavoBannersModel.hpp"
#include "app/ViewModels/KavoDoNotDisturbModel.hpp"
#include "app/ViewModels/KavoFeedCommands.hpp"
#include "app/ViewModels/KavoFeedModel.hpp"
#include "app/ViewModels/KavoMCPAgentRegistration.hpp"
#include "app/ViewModels/KavoPageReports.hpp"
#include "app/ViewModels/KavoPresentationModel.hpp"
#include "app/ViewModels/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/KavoProgramPlaces.hpp"
#include "app/ViewModels/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/KavoSelectionCommands.hpp"
#include "app/ViewModels/KavoSelectionModel.hpp"
#include "app/ViewModels/KavoServiceHibernation.hpp"
#include "app/ViewModels/KavoServiceListCommands.hpp"
#include "app/ViewModels/KavoServiceListModel.hpp"
#include "app/ViewModels/KavoServicesBackup.hpp"
#include "app/ViewModels/KavoSettingsCommands.hpp"
#include "app/ViewModels/KavoSettingsModel.hpp"
#include "app/ViewModels/KavoSplitViewCommands.hpp"
#include "app/ViewModels/KavoSplitViewModel.hpp"
#include "app/ViewModels/KavoWindowPanelCommands.hpp"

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

    // Each part and rule class, in the order the workspace makes them.
    struct Parts {
        explicit Parts(RulePartsFixture& f)
            : mcpRegistration(KavoProgramPlaces::current(), f.clipboard),
              settings(*f.store, f.loginItem, f.languagePreference),
              serviceList(*f.store),
              selection(serviceList),
              splitView(serviceList, selection),
              feed(*f.store),
              banners(f.clock, f.scheduler, settings.language),
              privacyLock(f.ownerAuthenticator, f.logger, settings.language),
              presentation(privacyLock, settings, banners, f.logger),
              badges({.serviceList = serviceList,
                      .runtime = runtime,
                      .settings = settings,
                      .banners = banners,
                      .dock = f.dock,
                      .scheduler = f.scheduler}),
              settingsCommands({.settings = settings,
                                .banners = banners,
                                .mcpRegistration = mcpRegistration,
                                .controlAPIServer = [&f]() -> KavoControlAPIServerControl& { return f.server; },
                                .reports = f.reports}),
              hibernation({.pool = f.pool,
                           .serviceList = serviceList,
                           .runtime = runtime,
                           .selection = selection,
                           .splitView = splitView,
                           .settings = settings,
                           .banners = banners,
                           .clock = f.clock,
                           .scheduler = f.scheduler,
                           .logger = f.logger}),
              selectionCommands({.serviceList = serviceList,
                                 .runtime = runtime,
                                 .selection = selection,
                                 .settings = settings,
                                 .settingsCommands = settingsCommands,
                                 .feed = feed,
                                 .hibernation = hibernation,
                                 .clock = f.clock}),
              feedCommands({.feed = feed,
                            .serviceList = serviceList,
                            .runtime = runtime,
                            .selection = selection,
                            .splitView = splitView,
                            .privacyLock = privacyLock,
                            .settings = settings,
                            .settingsCommands = settingsCommands,
                            .dock = f.dock,
                            .clock = f.clock,
                            .notifier = f.notifier,
                            .appActivation = f.activation,
                            .assistant = [&f]() -> KavoAIChatControl& { return f.aiChat; },
                            .selectionCommands = selectionCommands,
                            .openMainWindow = [&f] { ++f.windowRequests; }}),
              pageReports({.serviceList = serviceList,
                           .runtime = runtime,
                           .banners = banners,
                           .notificationArrived =
                               [this](const std::string& title, const std::string& body,
                                      const std::optional<std::string>& tag, bool silent, const VornUUID& serviceID) {
                                   feedCommands.receive(title, body, tag, silent, serviceID);
                               }}),
              doNotDisturb(settings, settingsCommands, banners, f.clock, f.scheduler),
              splitViewCommands({.splitView = splitView,
                                 .serviceList = serviceList,
                                 .selection = selection,
                                 .selectionCommands = selectionCommands,
                                 .runtime = runtime,
                                 .feed = feed,
                                 .banners = banners,
                                 .pool = f.pool,
                                 .clock = f.clock,
                                 .wake = [this](const KavoServiceInstance& s) { hibernation.wakeService(s); }}),
              serviceListCommands({.serviceList = serviceList,
                                   .runtime = runtime,
                                   .selection = selection,
                                   .splitView = splitView,
                                   .feed = feed,
                                   .banners = banners,
                                   .hibernation = hibernation,
                                   .selectionCommands = selectionCommands,
                                   .pool = f.pool,
                                   .clock = f.clock}),
              servicesBackup({.store = *f.store,
                              .serviceList = serviceList,
                              .selection = selection,
                              .settings = settings,
                              .banners = banners,
                              .filePanels = f.filePanels,
                              .append =
                                  [this](std::vector<KavoServiceInstance> added) {
                                      serviceListCommands.appendNewServices(std::move(added));
                                  },
                              .selectionCommands = selectionCommands}),
              windowPanels(
                  {.presentation = presentation, .privacyLock = privacyLock, .settingsCommands = settingsCommands}) {
            runtime.resetFor(serviceList.services.get());
        }

        KavoMCPAgentRegistration mcpRegistration;
        KavoSettingsModel settings;
        KavoServiceListModel serviceList;
        KavoRuntimeStatesModel runtime;
        KavoSelectionModel selection;
        KavoSplitViewModel splitView;
        KavoFeedModel feed;
        KavoBannersModel banners;
        KavoPrivacyLockModel privacyLock;
        KavoPresentationModel presentation;
        KavoBadgeSummaries badges;
        KavoSettingsCommands settingsCommands;
        KavoServiceHibernation hibernation;
        KavoSelectionCommands selectionCommands;
        KavoFeedCommands feedCommands;
        KavoPageReports pageReports;
        KavoDoNotDisturbModel doNotDisturb;
        KavoSplitViewCommands splitViewCommands;
        KavoServiceListCommands serviceListCommands;
        KavoServicesBackup servicesBackup;
        KavoWindowPanelCommands windowPanels;
    };

    // Stores the services and the settings, then makes the parts on them, each service with a fresh
    // runtime state and nothing selected.
    void make(const std::vector<KavoServiceInstance>& services, const KavoSettings& settings = {}) {
        store->saveServices(services);
        store->saveSettings(settings);
        ASSERT_TRUE(store->flush());
        parts = std::make_unique<Parts>(*this);
        // The badges draw the starting counts on the first turn.
        scheduler.runPending();
    }
    void makeWithABC(const KavoSettings& settings = {}) { make({a, b, c}, settings); }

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
    FakeDockBadgeRenderer dock;
    FakeAIChat aiChat;
    std::vector<std::string> serverEvents;
    FakeControlAPIServer server{serverEvents};
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    std::shared_ptr<FakeAppActivation> activation = std::make_shared<FakeAppActivation>();
    std::shared_ptr<FakeLoginItem> loginItem = std::make_shared<FakeLoginItem>();
    std::shared_ptr<FakeFilePanels> filePanels = std::make_shared<FakeFilePanels>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeOwnerAuthenticator> ownerAuthenticator = std::make_shared<FakeOwnerAuthenticator>();
    std::shared_ptr<FakeLanguagePreference> languagePreference = std::make_shared<FakeLanguagePreference>();
    KavoWorkspaceApplicationReports reports;
    int windowRequests = 0;
    std::unique_ptr<Parts> parts;
};

}  // namespace vorn::test::rules
