#pragma once

#include "app/ViewModels/KavoSettingsActions.hpp"
#include "app/ViewModels/KavoSettingsModel.hpp"

namespace vorn {

// What the settings tabs read and change: the settings, the language and the login item read-only, and
// the changes made for the user. The workspace makes it.
struct KavoSettingsEditing {
    const KavoSettingsModel& state;
    KavoSettingsActions& actions;
};

}  // namespace vorn
