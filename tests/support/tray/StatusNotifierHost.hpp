#pragma once

#include "app/Interfaces/KavoTrayItem.hpp"
#include "support/unit/PrivateSessionBus.hpp"

#include <gio/gio.h>

#include <string>
#include <vector>

namespace vorn::test {

// The desktop's side of the tray on the test's private session bus: a real StatusNotifierWatcher
// (a separate program), a host that registers with it, and the calls a host makes on an item and
// its menu. The item lives in the test's own process and answers on its main loop, so every call
// to it is made asynchronously while the main context runs.
class StatusNotifierHost {
public:
    struct MenuEntry {
        int id = 0;
        std::string label;
        bool isSeparator = false;
        std::vector<std::string> shortcut;
    };

    // The item's properties as one GetAll answer.
    class Properties {
    public:
        explicit Properties(GVariant* dictionary = nullptr);
        ~Properties();
        Properties(const Properties&) = delete;
        Properties& operator=(const Properties&) = delete;
        Properties(Properties&& other) noexcept;
        Properties& operator=(Properties&& other) noexcept;

        std::string string(const char* name) const;
        std::string objectPath(const char* name) const;
        std::vector<KavoTrayIconPixmap> pixmaps(const char* name) const;
        std::string tooltipTitle() const;

    private:
        GVariant* dictionary_;
    };

    StatusNotifierHost();
    ~StatusNotifierHost();

    bool ok() const { return bus_.ok(); }
    PrivateSessionBus& bus() { return bus_; }

    // The watcher program; null when it did not come up.
    GSubprocess* startWatcher();
    void stopWatcher(GSubprocess* watcher);
    // Takes a host's bus name and registers it with the watcher; unregistering lets the name go.
    void registerHost();
    void unregisterHost();

    bool itemIsRegistered(const std::string& itemBusName) const;
    Properties itemProperties(const std::string& itemBusName);
    // Records the item's signals from now on: the member's name, with the new status after NewStatus.
    void recordItemSignals(const std::string& itemBusName);
    const std::vector<std::string>& itemSignals() const { return signals_; }
    // Calls one of the item's (x, y) methods without waiting for the answer.
    void callItem(const std::string& itemBusName, const char* method, int x, int y);

    std::vector<MenuEntry> menuLayout(const std::string& itemBusName);
    void clickMenuEntry(const std::string& itemBusName, int id);

private:
    GVariant* callAndWait(const std::string& destination, const char* path, const char* interface, const char* method,
                          GVariant* parameters, const char* replyType);

    PrivateSessionBus bus_;
    GDBusConnection* hostConnection_ = nullptr;
    std::string hostName_;
    guint signalSubscription_ = 0;
    std::vector<std::string> signals_;
};

}  // namespace vorn::test
