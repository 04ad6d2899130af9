#pragma once

#include "app/ViewModels/KavoServiceCreating.hpp"
#include "app/ViewModels/KavoServiceListModel.hpp"
#include "app/ViewModels/KavoServiceSheets.hpp"
#include "app/ViewModels/KavoToasts.hpp"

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
