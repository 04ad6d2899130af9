#pragma once

#include "app/Interfaces/KavoControlAPIServerControl.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Localization/VornLanguage.hpp"

#include <functional>

namespace vorn {

// What the settings tabs change: the settings themselves, the language, the login item and the agents'
// registration, and the Control API listener the settings switch, which the AI tab shows. The
// workspace's `KavoSettingsCommands` implements it.
class KavoSettingsActions {
public:
    virtual ~KavoSettingsActions() = default;

    // Every settings change made for the user goes through here. What the record switches (the hot key,
    // the tray item, the Control API, the badges) follows it from there.
    virtual void updateSettings(const std::function<void(KavoSettings&)>& change) = 0;
    // Follows the system's language or takes one.
    virtual void setLanguage(const VornLanguageSelection& language) = 0;
    virtual void setLaunchAtLogin(bool enabled) = 0;
    virtual KavoControlAPIServerControl& controlAPIServer() = 0;
    // Registers the command-line program's MCP server with the AI agents here; tells the outcome in a toast.
    virtual void registerMCPAgents() = 0;
};

}  // namespace vorn
