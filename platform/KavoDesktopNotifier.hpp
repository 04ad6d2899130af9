#pragma once

#include "app/Interfaces/KavoNativeNotifier.hpp"

#include <gio/gio.h>

#include <memory>

namespace vorn {

// Native notifications over org.freedesktop.Notifications. Each notification carries a "default"
// action; a click (ActionInvoked) is mapped back to its service through the id the server gave.
// Bodies are escaped when the server announces body markup. The server's answers (the ids) are
// read off the bus as they arrive and taken up by the main loop when it next needs one.
class KavoDesktopNotifier final : public KavoNativeNotifier {
public:
    // `connection` is the session bus, or null when there is none (nothing is then posted).
    explicit KavoDesktopNotifier(GDBusConnection* connection);
    ~KavoDesktopNotifier() override;
    KavoDesktopNotifier(const KavoDesktopNotifier&) = delete;
    KavoDesktopNotifier& operator=(const KavoDesktopNotifier&) = delete;

    void post(const KavoNativeNotification& notification) override;
    void setActivationHandler(ActivationHandler handler) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace vorn
