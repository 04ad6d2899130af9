/*
 * Turns the hot key setting into a registration: the settings follower calls grab with the wanted
 * state, which registers the key through a manager made on demand or gives the registration up.
 */
#include "app/App/KavoSummonHotkey.hpp"

#include "kit/Design/VornGlobalHotkeyManager.hpp"

namespace vorn {

KavoSummonHotkey::KavoSummonHotkey(const Published<KavoSettings>& settings, std::function<void()> pressed)
    : pressed_(std::move(pressed)),
      follower_(
          settings, [](const KavoSettings& s) { return s.globalHotkeyEnabled; },
          [this](bool wanted) { grab(wanted); }) {}

KavoSummonHotkey::~KavoSummonHotkey() = default;

void KavoSummonHotkey::grab(bool wanted) {
    if (!wanted) {
        // A registration can only come from the manager, so holding one means the manager exists.
        if (registration_) manager_->unregister(*registration_);
        registration_.reset();
        return;
    }
    if (!manager_) manager_ = std::make_unique<VornGlobalHotkeyManager>();
    // A key another program holds stays unregistered until the setting is switched again.
    registration_ = manager_->registerHotkey(VornGlobalHotkeyManager::summonDescriptor(), pressed_);
}

}  // namespace vorn
