#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/scrolledwindow.h>

#include "kit/Design/VornSuiteQuickActions.hpp"

namespace vorn {

// A horizontal row of small capsule buttons with which any suite app fires commands at its Brevik,
// Skarn and Tandro siblings; each tap reports its outcome as one line to `onFeedback`. The studio
// layout carries a label and every chip; the compact one leaves the label and the window chips
// out. With no chip to show it shows nothing.
class VornSuiteQuickActionsStrip : public Gtk::ScrolledWindow {
public:
    using Feedback = std::function<void(const std::string&)>;

    VornSuiteQuickActionsStrip(VornSuiteApp currentApp, std::optional<VornVirtualMemorySummary> vmSummary,
                               std::optional<SkarnLiveStatus> skarnStatus, VornLanguage language, bool compact,
                               Feedback onFeedback);

private:
    Gtk::Widget* makeChip(const VornSuiteQuickAction& action);
    void trigger(const VornSuiteQuickAction& action);

    VornSuiteApp currentApp_;
    VornLanguage language_;
    bool compact_;
    Feedback onFeedback_;
};

}  // namespace vorn
