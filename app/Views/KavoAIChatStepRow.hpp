#pragma once

#include <gtkmm/box.h>

#include "kit/Cloud/VornAgentStepRecord.hpp"

namespace vorn {

// One tool step of the assistant's turn on one line: a check, or a warning sign when it failed, and
// the step's summary, cut short at the end.
class KavoAIChatStepRow : public Gtk::Box {
public:
    explicit KavoAIChatStepRow(const VornAgentStepRecord& step);
};

}  // namespace vorn
