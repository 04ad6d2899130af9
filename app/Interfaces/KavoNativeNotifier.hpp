#pragma once

#include <functional>
#include <string>

namespace vorn {

// One native notification as the workspace asks for it; the texts are plain, never markup.
struct KavoNativeNotification {
    std::string title;
    std::string body;
    bool playsSound = true;
    // The service's id as upper-case UUID text, handed back when the user clicks the notification.
    std::string serviceID;
    // What the notification stands for (a feed item): a later one with the same key takes the
    // place of this one while it is still shown, as a page's repeated tag does on the web.
    std::string replacementKey{};
};

// The desktop's notification service. Posting never reports errors: a missing or refusing server
// only means that nothing is shown.
class KavoNativeNotifier {
public:
    using ActivationHandler = std::function<void(const std::string& serviceID)>;
    virtual ~KavoNativeNotifier() = default;
    virtual void post(const KavoNativeNotification& notification) = 0;
    // Called on the main loop with the service id of a clicked notification.
    virtual void setActivationHandler(ActivationHandler handler) = 0;
};

}  // namespace vorn
