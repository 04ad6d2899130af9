#pragma once

#include "app/Interfaces/KavoAIChatControl.hpp"
#include "app/Interfaces/KavoControlAPIServerControl.hpp"
#include "app/ViewModels/KavoToastText.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

// What the settings tabs change: the settings themselves, the language, the login item, the service
// list's backup, the dock badges' preview, and the assistant and Control API the AI tab shows. The
// workspace's `KavoSettingsCommands` implements it.
class KavoSettingsActions {
public:
    virtual ~KavoSettingsActions() = default;

    // Every settings change made for the user goes through here, which also switches the hot key,
    // the tray item, the Control API and the badges.
    virtual void updateSettings(const std::function<void(KavoSettings&)>& change) = 0;
    // Follows the system's language or takes one.
    virtual void setLanguage(const VornLanguageSelection& language) = 0;
    virtual void setLaunchAtLogin(bool enabled) = 0;
    // The service list as a JSON backup file: export all, or append a file's services as new ones.
    virtual void presentExportServicesPanel() = 0;
    virtual void presentImportServicesPanel() = 0;
    // Shows sample badges on the launcher for four seconds, for the privacy tab's preview.
    virtual void previewColoredDockBadgesTemporarily() = 0;
    virtual void showToast(KavoToastText text, const std::string& symbol, bool isWarning = false,
                           KavoToastText actionTitle = nullptr,
                           const std::optional<std::filesystem::path>& revealFileURL = std::nullopt) = 0;

    virtual KavoAIChatControl& aiChatControl() = 0;
    virtual KavoControlAPIServerControl& controlAPIServer() = 0;
    // Registers the command-line program's MCP server with the AI agents here; tells the outcome in a toast.
    virtual void registerMCPAgents() = 0;
};

}  // namespace vorn
