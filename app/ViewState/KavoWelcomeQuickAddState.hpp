#pragma once

#include <set>
#include <string>

#include "kit/Utilities/Published.hpp"

namespace vorn {

// The template tiles ticked on the welcome screen; owned by the stage, never stored.
class KavoWelcomeQuickAddState {
public:
    OwnedPublished<std::set<std::string>, KavoWelcomeQuickAddState> selectedTemplateIDs;

    // Ticks an unticked tile and unticks a ticked one.
    void toggle(const std::string& templateID) {
        selectedTemplateIDs.modify([&](std::set<std::string>& ids) {
            if (!ids.erase(templateID)) ids.insert(templateID);
        });
    }
    void clear() { selectedTemplateIDs.set({}); }
};

}  // namespace vorn
