#pragma once

#include "app/ViewModels/KavoPresentationModel.hpp"
#include "app/ViewModels/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/KavoSettingsCommands.hpp"
#include "app/ViewModels/KavoWindowPanels.hpp"

namespace vorn {

// Opening and closing the window's sheets and panels, the right drawer and the compact rail (kept in
// the settings), and the privacy lock, which closes what would take input above it.
class KavoWindowPanelCommands final : public KavoWindowPanels {
public:
    struct Parts {
        KavoPresentationModel& presentation;
        KavoPrivacyLockModel& privacyLock;
        // The drawer and the compact rail are kept in the settings.
        KavoSettingsCommands& settingsCommands;
    };

    explicit KavoWindowPanelCommands(Parts parts);

    void showCatalog() override { parts_.presentation.showCatalog(); }
    void toggleQuickSwitcher() override { parts_.presentation.toggleQuickSwitcher(); }
    void dismissQuickSwitcher() override { parts_.presentation.dismissQuickSwitcher(); }
    void showSettings() override { parts_.presentation.showSettings(); }
    void toggleCompactSidebar() override;
    void toggleFeedPanel() override { parts_.settingsCommands.toggleRightPanel(KavoRightPanelMode::feed); }
    void showAIChatPanel() override;
    void toggleAIChatPanel() override { parts_.settingsCommands.toggleRightPanel(KavoRightPanelMode::aiChat); }
    void showRightPanel(KavoRightPanelMode mode) override { parts_.settingsCommands.showRightPanel(mode); }
    void lockPrivacy() override;

private:
    Parts parts_;
};

}  // namespace vorn
