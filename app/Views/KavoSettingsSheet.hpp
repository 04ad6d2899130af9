#pragma once

#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "app/ViewModels/KavoTelemetryLeafModel.hpp"
#include "app/ViewState/KavoSettingsTab.hpp"
#include "app/Views/KavoSheetWindow.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoAgentBrowserHealth;
class VornAIModelCatalogStore;
class KavoWorkspaceViewModel;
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
    };

    KavoSettingsSheet(KavoWorkspaceViewModel& viewModel, Gtk::Window& parent, Services services);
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

    KavoWorkspaceViewModel& viewModel_;
    KavoAgentBrowserHealth& agentBrowser_;
    const std::shared_ptr<VornAIModelCatalogStore> modelCatalog_;
    const std::shared_ptr<VornCreditsAccountStore> credits_;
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
