#pragma once

// The workspace's parts and rule classes in the workspace's own wiring (`KavoWorkspaceParts`), without
// the workspace: a test calls one rule class and reads the models that class changed. They run on a real
// store in a temporary folder, with a manual clock and scheduler and the workspace tests' fakes.

#include "app/ViewModels/Workspace/KavoWorkspaceParts.hpp"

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

class RulePartsFixture : public workspace::WorkspaceFixture {
protected:
    // One pool for the test, there before the parts and kept as the last ones left it when they are made
    // again.
    RulePartsFixture() {
        lentPool = std::make_unique<FakeWebViewPool>();
        pool = lentPool.get();
        reports.onOpenMainWindowRequested = [this] { ++windowRequests; };
    }

    // Stores the services and the settings, then makes the parts on them, each service with a fresh
    // runtime state and nothing selected.
    void make(const std::vector<KavoServiceInstance>& services, const KavoSettings& settings = {}) {
        saveServices(services);
        saveSettings(settings);
        parts.reset();
        parts = std::make_unique<KavoWorkspaceParts>(dependencies());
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
    // A notification of the service while the application is not in front: counted on the service and
    // unread in the feed.
    void unseenNotification(const VornUUID& serviceID) {
        activation->active = false;
        parts->feedCommands.receive("hello", "body", std::nullopt, true, serviceID);
    }
    // Whether no item of the service's is unread in the feed.
    bool feedReadFor(const VornUUID& serviceID) const {
        for (const auto& item : parts->feed.notificationFeed.get())
            if (item.serviceID == serviceID && !item.isRead) return false;
        return true;
    }

    int windowRequests = 0;
    std::unique_ptr<KavoWorkspaceParts> parts;
};

}  // namespace vorn::test::rules
