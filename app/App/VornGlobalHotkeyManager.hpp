#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace vorn {

// A system-wide key combination: an X keysym and X modifier mask.
struct VornHotkeyDescriptor {
    unsigned long keysym = 0;
    unsigned int modifiers = 0;
};

// Global hot keys through the X server's key grabs. On a display that is not X11 (Wayland)
// registration fails, and the application's `summon` action, bound in the desktop's keyboard
// settings, takes the hot key's place. Main thread only.
class VornGlobalHotkeyManager {
public:
    VornGlobalHotkeyManager();
    ~VornGlobalHotkeyManager();
    VornGlobalHotkeyManager(const VornGlobalHotkeyManager&) = delete;
    VornGlobalHotkeyManager& operator=(const VornGlobalHotkeyManager&) = delete;

    // The new registration's id, or nothing when the key could not be grabbed.
    std::optional<std::uint32_t> registerHotkey(VornHotkeyDescriptor descriptor, std::function<void()> action);
    void unregister(std::uint32_t id);
    void unregisterAll();

    // Control-Option-Shift-O of the other platform: Ctrl+Alt+Shift+O here.
    static VornHotkeyDescriptor summonDescriptor();

private:
    struct Registration {
        VornHotkeyDescriptor descriptor;
        unsigned int keycode = 0;
        std::function<void()> action;
    };
    static int handleXEvent(void* display, void* event, void* self);
    void grab(const Registration& registration, bool on);

    std::map<std::uint32_t, Registration> registrations_;
    std::uint32_t nextID_ = 1;
    unsigned long signalHandler_ = 0;
    void* gdkDisplay_ = nullptr;
};

}  // namespace vorn
