#pragma once

#include <vector>

#include "core/Models/KavoServiceTemplate.hpp"

namespace vorn {

class KavoWorkspaceViewModel;

// Adding services from catalog templates: one service per template, duplicate names numbered by
// the count of services of that template, saved at once; the first new one is selected and woken.
struct KavoServiceListAdditions {
    static void addServices(KavoWorkspaceViewModel& viewModel, const std::vector<KavoServiceTemplate>& templates);
};

}  // namespace vorn
