#pragma once

#include "app/Interfaces/KavoNativeNotifier.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/VornUUID.hpp"

#include <optional>
#include <string>

namespace vorn {

// Whether a page notification also becomes a native one, and with which content.
class KavoNativeNotificationGate {
public:
    struct Situation {
        bool applicationActive = false;
        std::optional<VornUUID> selectedServiceID;
        std::optional<VornUUID> secondaryServiceID;
        bool privacyLocked = false;
    };
    struct Delivery {
        KavoNativeNotification notification;
        bool bounceDock = false;  // ask for the user's attention once
    };

    // Nothing when do-not-disturb is on, the service's notifications are off, or the user is
    // already looking at the service (shown while active) and the lock is off.
    // `hiddenPreviewBody` is the body that stands in for the text when previews are hidden; the title joins the
    // service's name and the page's as `language` parts a line.
    static std::optional<Delivery> decide(const KavoServiceInstance& service, const std::string& title,
                                          const std::string& body, bool silent, const KavoSettings& settings,
                                          const Situation& situation, const std::string& hiddenPreviewBody,
                                          VornLanguage language);
};

}  // namespace vorn
