#pragma once

#include "app/ViewModels/Contracts/KavoServiceSheets.hpp"
#include "app/ViewModels/Contracts/KavoServiceUpdating.hpp"

namespace vorn {

// What the service editor does with the service it shows: saving, signing out or removing it, and
// closing the editor. The workspace makes it.
struct KavoServiceEditing {
    KavoServiceUpdating& updating;
    KavoServiceSheets& sheets;
};

}  // namespace vorn
