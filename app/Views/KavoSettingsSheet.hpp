#pragma once

#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "app/ViewModels/Contracts/KavoAssistantChat.hpp"
#include "app/ViewModels/Contracts/KavoServiceListBackup.hpp"
#include "app/ViewModels/Contracts/KavoSettingsSheetHost.hpp"
#include "app/ViewModels/Contracts/KavoToasts.hpp"
#include "app/ViewModels/Models/KavoTelemetryLeafModel.hpp"
#include "app/ViewState/KavoSettingsTab.hpp"
#include "app/Views/KavoSettingsPerformanceTab.hpp"
#include "app/Views/KavoSettingsPrivacyTab.hpp"
#include "app/Views/KavoSheetWindow.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoAgentBrowserHealth;
class VornAIModelCatalogStore;
class VornCreditsAccountStore;

// The settings sheet: a header, a rail of six tabs and the chosen tab's body. It opens on the tab
// the view model's `settingsInitialTab` names; closing it asks the view model to end the
// presentation. Every text follows the view model's language at once.
class KavoSettingsSheet : public KavoSheetWindow {
public:
    static constexpr int width = 780;
    static constexpr int height = 600;
    static constexpr int railWidth = 186;

    // What the sheet asks besides the view model; all of it outlives the sheet.
    struct Services {
        KavoAgentBrowserHealth& agentBrowser;
        const KavoProcessMemorySource& memory;
        Scheduler& scheduler;
        std::shared_ptr<VornAIModelCatalogStore> modelCatalog;
        // The one credits account, which the window's header shows as well.
        std::shared_ptr<VornCreditsAccountStore> credits;
        // Whether the desktop runs a tray host, as the tray follows it; the general tab says why there is
        // no tray without one.
        const Published<bool>& trayHostAvailable;
    };

    // The parts of the workspace the sheet and its tabs read and change; the workspace view model
    // converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : host(workspace.presentation()),
              settings(workspace.settingsEditing()),
              backup(workspace.serviceListBackup()),
              assistant(workspace),
              toasts(workspace.toasts()),
              privacyTab(workspace),
              performanceTab(workspace) {}

        KavoSettingsSheetHost& host;
        // What the general, AI and language tabs edit.
        KavoSettingsEditing settings;
        // The general tab's backup, the AI tab's chat and the language tab's toast.
        KavoServiceListBackup& backup;
        KavoAssistantChat& assistant;
        KavoToasts& toasts;
        KavoSettingsPrivacyTab::Needs privacyTab;
        KavoSettingsPerformanceTab::Needs performanceTab;
    };

    KavoSettingsSheet(const Needs& workspace, Gtk::Window& parent, Services services);
    ~KavoSettingsSheet() override;

    void select(KavoSettingsTab tab);
    KavoSettingsTab selectedTab() const { return uiState_.selectedTab(); }
    const KavoTelemetryLeafModel& telemetry() const { return telemetry_; }
    void dismiss() override;

private:
    void rebuildFrame();
    Gtk::Widget* headerBar();
    Gtk::Widget* tabRail();
    Gtk::Button* tabButton(KavoSettingsTab tab);
    Gtk::Widget* tabBody(KavoSettingsTab tab);
    void apply(KavoSettingsUIState::SamplerAction action);

    Needs workspace_;
    KavoAgentBrowserHealth& agentBrowser_;
    const std::shared_ptr<VornAIModelCatalogStore> modelCatalog_;
    const std::shared_ptr<VornCreditsAccountStore> credits_;
    const Published<bool>& trayHostAvailable_;
    KavoSettingsUIState uiState_;
    KavoTelemetryLeafModel telemetry_;
    Gtk::Box column_{Gtk::Orientation::VERTICAL};
    Gtk::Box headerHolder_{Gtk::Orientation::VERTICAL};
    Gtk::Box railHolder_{Gtk::Orientation::VERTICAL};
    Gtk::Box bodyHolder_{Gtk::Orientation::VERTICAL};
    std::vector<std::pair<KavoSettingsTab, Gtk::Button*>> tabButtons_;
    ScopedConnection languageConnection_;
};

}  // namespace vorn
