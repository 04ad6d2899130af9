#pragma once

#include "app/ViewModels/Contracts/KavoServiceChoosing.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"

namespace vorn {

// What a view that lists the services reads, and choosing one of them: the services with their
// runtime states (announced per service, so a view can redo just their rows), the selection, and the
// settings and language they are drawn in, each read-only. The workspace makes it.
struct KavoServiceListing {
    const KavoServiceListModel& serviceList;
    const KavoRuntimeStatesModel& runtime;
    const KavoSelectionModel& selection;
    const KavoSettingsModel& settings;
    KavoServiceChoosing& choosing;

    // The selected service's runtime state, or a fresh one without a selection.
    KavoServiceRuntimeState selectedRuntimeState() const {
        const auto& id = selection.selectedServiceID.get();
        return id ? runtime.stateOf(*id) : KavoServiceRuntimeState{};
    }
};

}  // namespace vorn
