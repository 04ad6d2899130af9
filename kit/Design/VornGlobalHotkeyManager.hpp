#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "kit/System/VornHotkeyDescriptor.hpp"

namespace vorn {

// Global hot keys through the X server's key grabs. On a display that is not X11 (Wayland)
// registration fails, and the application's `summon` action, bound in the desktop's keyboard
// settings, takes the hot key's place. Main thread only.
class VornGlobalHotkeyManager {
public:
    VornGlobalHotkeyManager();
    ~VornGlobalHotkeyManager();
    VornGlobalHotkeyManager(const VornGlobalHotkeyManager&) = delete;
    VornGlobalHotkeyManager& operator=(const VornGlobalHotkeyManager&) = delete;

    // The new registration's id, or nothing when the key could not be grabbed (another program
    // holds it, or there is no X display). Every attempt uses up an id; ids are never reused.
    // Registering a combination twice keeps both, each with its own id.
    std::optional<std::uint32_t> registerHotkey(VornHotkeyDescriptor descriptor, std::function<void()> action);
    void unregister(std::uint32_t id);
    // Removes every hot key; the next registration still takes the next id.
    void unregisterAll();

    // Control-Option-Shift-O: key code 31 with control, option and shift (Ctrl+Alt+Shift+O here).
    static VornHotkeyDescriptor summonDescriptor();

private:
    struct Grab {
        unsigned int keycode = 0;
        unsigned int modifiers = 0;
        bool operator==(const Grab&) const = default;
    };
    struct Registration {
        Grab grab;
        std::function<void()> action;
    };
    static int handleXEvent(void* display, void* event, void* self);
    std::optional<Grab> grabFor(VornHotkeyDescriptor descriptor) const;
    void setGrabbed(const Grab& grab, bool on);
    bool grabInUse(const Grab& grab) const;

    std::map<std::uint32_t, Registration> registrations_;
    std::uint32_t nextID_ = 1;
    unsigned long signalHandler_ = 0;
    void* gdkDisplay_ = nullptr;
    // Presses queued for the main loop hold this weakly, so none runs after the manager is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
