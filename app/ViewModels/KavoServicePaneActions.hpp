#pragma once

#include "app/ViewModels/KavoBannersModel.hpp"
#include "app/ViewModels/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/KavoServicePaneCommands.hpp"
#include "app/ViewModels/KavoSettingsModel.hpp"

namespace vorn {

// What a service's pane on the stage and the cards over it read and do: the services' runtime states,
// the human-attention strip and the language read-only, and the pane's commands. The workspace makes it.
struct KavoServicePaneActions {
    const KavoRuntimeStatesModel& runtime;
    const KavoBannersModel& banners;
    const KavoSettingsModel& settings;
    KavoServicePaneCommands& commands;
};

}  // namespace vorn
