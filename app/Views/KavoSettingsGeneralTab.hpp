#pragma once

#include "app/ViewModels/Contracts/KavoServiceListBackup.hpp"
#include "app/ViewModels/Needs/KavoSettingsEditing.hpp"
#include "app/Views/KavoSettingsTabView.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// When idle services sleep, how the application starts, its window, tray item (and why it cannot
// show when the desktop runs no tray host), dock icon, hot key and login item, and the service
// list's JSON backup.
class KavoSettingsGeneralTab : public KavoSettingsTabView {
public:
    // `trayHostAvailable` says whether the desktop runs a tray host.
    KavoSettingsGeneralTab(const KavoSettingsEditing& settings, KavoServiceListBackup& backup,
                           const Published<bool>& trayHostAvailable);

private:
    void build() override;
    Gtk::Widget* hibernationCard();
    Gtk::Widget* windowCard();
    Gtk::Widget* backupCard();
    void showLaunchAtLogin();
    void showTrayHost();

    KavoServiceListBackup& backup_;
    const Published<bool>& trayHostAvailable_;
    Gtk::Box* launchRow_ = nullptr;
    Gtk::Widget* noTrayHostNote_ = nullptr;
};

}  // namespace vorn
