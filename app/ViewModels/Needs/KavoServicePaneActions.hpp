#pragma once

#include "app/ViewModels/Contracts/KavoHumanAttentionStrip.hpp"
#include "app/ViewModels/Contracts/KavoServiceActions.hpp"
#include "app/ViewModels/Contracts/KavoServicePages.hpp"
#include "app/ViewModels/Contracts/KavoServiceSheets.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"

namespace vorn {

// What a service's pane on the stage and the cards over it read and do: the services' runtime states,
// the human-attention strip and the language read-only, and the commands of the parts that own what the
// cards' buttons change: waking, reloading, opening in the browser, the editor, closing the strip. The
// workspace makes it.
struct KavoServicePaneActions {
    const KavoRuntimeStatesModel& runtime;
    const KavoBannersModel& banners;
    const KavoSettingsModel& settings;
    KavoServiceSleep& sleep;
    KavoServicePages& pages;
    KavoServiceActions& serviceActions;
    KavoServiceSheets& sheets;
    KavoHumanAttentionStrip& attentionStrip;
};

}  // namespace vorn
