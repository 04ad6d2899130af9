#pragma once

#include <vector>

#include <gtkmm/box.h>

#include "kit/Cloud/VornAgentStepRecord.hpp"
#include "kit/Localization/VornLanguage.hpp"

namespace vorn {

// The card under the conversation while the assistant works: a spinner, "AI Agent is working…"
// and a row for each step the turn has taken so far.
class KavoAIChatRunningCard : public Gtk::Box {
public:
    explicit KavoAIChatRunningCard(VornLanguage language);

    // A step that comes adds its row; the rows shown stay.
    void showSteps(const std::vector<VornAgentStepRecord>& steps);

private:
    Gtk::Box steps_{Gtk::Orientation::VERTICAL, 3};
    std::vector<VornAgentStepRecord> shown_;
};

}  // namespace vorn
