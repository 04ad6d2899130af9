#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ViewState/KavoServiceMenuNeeds.hpp"
#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// The rail's per-service menu as values: which entries a service gets, their titles in the
// user's language and what each does. Built from the row's state when the menu is made; only
// the split entry looks at the workspace again when chosen. No entry asks first or is disabled.
struct KavoServiceContextMenu {
    struct Entry {
        std::string actionName;  // unique within the menu
        std::string title;
        std::function<void()> run;
    };
    // Sections are shown with dividers between them.
    using Section = std::vector<Entry>;

    static std::vector<Section> build(const KavoServiceMenuNeeds& workspace, const KavoServiceInstance& service,
                                      bool resident);
};

}  // namespace vorn
