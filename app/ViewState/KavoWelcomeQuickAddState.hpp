#pragma once

#include <set>
#include <string>

#include "app/ViewModels/Published.hpp"

namespace vorn {

// The template tiles ticked on the welcome screen; owned by the stage, never stored.
struct KavoWelcomeQuickAddState {
    Published<std::set<std::string>> selectedTemplateIDs;
};

}  // namespace vorn
