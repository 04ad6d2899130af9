#pragma once

#include "app/ViewModels/Contracts/KavoServiceCreating.hpp"
#include "app/ViewModels/Contracts/KavoServiceSheets.hpp"
#include "app/ViewModels/Contracts/KavoToasts.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"

namespace vorn {

// What the catalog sheet and the welcome screen's quick add read and do: the services already
// there, read-only, adding new ones from templates, opening or closing the catalog, and a toast.
// The workspace makes it.
struct KavoServiceAdding {
    const KavoServiceListModel& serviceList;
    KavoServiceCreating& creating;
    KavoServiceSheets& sheets;
    KavoToasts& toasts;
};

}  // namespace vorn
