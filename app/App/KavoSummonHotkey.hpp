#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/ViewModels/Models/KavoSettingsFollower.hpp"

namespace vorn {

class VornGlobalHotkeyManager;

// The global hot key that summons the window, grabbed while the settings ask for it, whoever changed
// them; let go of when this goes.
class KavoSummonHotkey {
public:
    // `pressed` runs on the main loop at each press.
    KavoSummonHotkey(const Published<KavoSettings>& settings, std::function<void()> pressed);
    ~KavoSummonHotkey();
    KavoSummonHotkey(const KavoSummonHotkey&) = delete;
    KavoSummonHotkey& operator=(const KavoSummonHotkey&) = delete;

private:
    void grab(bool wanted);

    std::function<void()> pressed_;
    // Made at the first grab.
    std::unique_ptr<VornGlobalHotkeyManager> manager_;
    std::optional<std::uint32_t> registration_;
    KavoSettingsFollower<bool> follower_;
};

}  // namespace vorn
