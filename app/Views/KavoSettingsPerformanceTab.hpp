#pragma once

#include <functional>

#include <gtkmm/label.h>

#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Models/KavoTelemetryLeafModel.hpp"
#include "app/ViewModels/Needs/KavoServiceListing.hpp"
#include "app/Views/KavoSettingsTabView.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// How many services occupy memory, sleeping every inactive one at once, the live memory figures
// (sampled only while their section is open), and each service's state with its own sleep or wake
// button.
class KavoSettingsPerformanceTab : public KavoSettingsTabView {
public:
    // `onMonitorExpanded` hears the memory section opening and closing; the sheet runs the sampler.
    // The settings the tab base edits, and the services and their sleep; the workspace view model
    // converts to it.
    struct Needs {
        template <typename Workspace>
        Needs(Workspace& workspace)
            : settings(workspace.settingsEditing()),
              listing(workspace.serviceListing()),
              sleep(workspace.serviceSleep()) {}

        KavoSettingsEditing settings;
        KavoServiceListing listing;
        KavoServiceSleep& sleep;
    };

    KavoSettingsPerformanceTab(const Needs& workspace, const KavoTelemetryLeafModel& telemetry, bool monitorExpanded,
                               std::function<void(bool)> onMonitorExpanded);

private:
    void build() override;
    Gtk::Widget* postureCard();
    Gtk::Widget* memoryMonitor();
    void showMemory();
    Gtk::Widget* lifecycleCard();
    Gtk::Widget* serviceRow(const KavoServiceInstance& service);

    Needs workspace_;
    const KavoTelemetryLeafModel& telemetry_;
    bool monitorExpanded_;
    std::function<void(bool)> onMonitorExpanded_;
    Gtk::Label* hostFigure_ = nullptr;
    Gtk::Label* webFigure_ = nullptr;
};

}  // namespace vorn
