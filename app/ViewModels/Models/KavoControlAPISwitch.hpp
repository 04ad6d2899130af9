#pragma once

#include "app/Interfaces/KavoControlAPIServerControl.hpp"
#include "app/ViewModels/Models/KavoMadeAtFirstUse.hpp"
#include "app/ViewModels/Models/KavoSettingsFollower.hpp"

#include <optional>

namespace vorn {

// Starts and stops the Control API's listener as the settings' switch and port say, whoever changes them:
// from the runtime's start, which listens as they say then, to shut-down. A new port while it listens
// moves it there; a port changed while it is off starts nothing.
class KavoControlAPISwitch {
public:
    struct Parts {
        const Published<KavoSettings>& settings;
        KavoMadeAtFirstUse<KavoControlAPIServerControl>& server;
    };

    explicit KavoControlAPISwitch(Parts parts);

    // Listens as the settings say now, and follows them from here on; nothing once following.
    void follow();
    // Stops following, and stops the listener if one was made.
    void stop();

    // The port the settings name, or nothing while the switch is off. The record is not clamped
    // where it is written; a port never wraps into another one.
    static std::optional<int> listeningPort(const KavoSettings& settings);

private:
    void listen(const std::optional<int>& port);

    Parts parts_;
    std::optional<KavoSettingsFollower<std::optional<int>>> follower_;
};

}  // namespace vorn
