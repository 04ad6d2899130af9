#pragma once

#include "app/ViewModels/Contracts/KavoSettingsActions.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"

namespace vorn {

// What the settings tabs read and change: the settings, the language and the login item read-only, and
// the changes made for the user. The workspace makes it.
struct KavoSettingsEditing {
    const KavoSettingsModel& state;
    KavoSettingsActions& actions;
};

}  // namespace vorn
