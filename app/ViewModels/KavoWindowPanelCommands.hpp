#pragma once

#include "app/ViewModels/KavoPresentationModel.hpp"
#include "app/ViewModels/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/KavoSettingsCommands.hpp"
#include "app/ViewModels/KavoSettingsModel.hpp"
#include "app/ViewModels/KavoWindowPanels.hpp"

namespace vorn {

// Opening and closing the window's sheets and panels, the right drawer and the compact rail (kept in
// the settings), and the privacy lock, which closes what would take input above it.
class KavoWindowPanelCommands final : public KavoWindowPanels {
public:
    struct Parts {
        KavoPresentationModel& presentation;
        KavoPrivacyLockModel& privacyLock;
        KavoSettingsModel& settings;
        // Changes that switch more than the record go through it.
        KavoSettingsCommands& settingsCommands;
    };

    explicit KavoWindowPanelCommands(Parts parts);

    void showCatalog() override { parts_.presentation.showCatalog(); }
    void toggleQuickSwitcher() override { parts_.presentation.toggleQuickSwitcher(); }
    void dismissQuickSwitcher() override { parts_.presentation.dismissQuickSwitcher(); }
    void showSettings() override { parts_.presentation.showSettings(); }
    void toggleCompactSidebar() override;
    void toggleFeedPanel() override { toggleRightPanel(KavoRightPanelMode::feed); }
    void showAIChatPanel() override;
    void toggleAIChatPanel() override { toggleRightPanel(KavoRightPanelMode::aiChat); }
    void showRightPanel(KavoRightPanelMode mode) override;
    void lockPrivacy() override;

private:
    // Hides the drawer while it shows `mode`, else shows it on `mode`.
    void toggleRightPanel(KavoRightPanelMode mode);

    Parts parts_;
};

}  // namespace vorn
