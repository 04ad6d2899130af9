#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/Design/VornColor.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteCommandKind.hpp"
#include "kit/System/VornVirtualMemorySummary.hpp"

namespace vorn {

// The whole memory-expansion picture of one summary: a header with status badges and buttons that
// command the Brevik sibling, gauges of physical RAM and of the virtual area (swap and Brevik's
// disks), and four figures: swap, pools, sparse images, RAM disks with frozen apps.
class VornVirtualMemoryGaugeCard : public VornGlassCard {
public:
    using Feedback = std::function<void(const std::string&)>;

    VornVirtualMemoryGaugeCard(const VornVirtualMemorySummary& summary, VornLanguage language, VornColor accentColor,
                               VornSuiteApp sourceApp, Feedback onFeedback);

    // Danger under "critical" pressure, violet while Brevik expands memory, success without swap
    // in use, else cyan (a "warning" pressure has no colour of its own here).
    static VornColor statusColor(const VornVirtualMemorySummary& summary);
    // A figure with its label, value, optional detail and the style sheet's class of its colour.
    struct Figure {
        std::string label, value;
        std::optional<std::string> detail;
        const char* colourClass;
    };
    static std::vector<Figure> figures(const VornVirtualMemorySummary& summary, VornLanguage language);
    // "2.00 GB / 11.00 GB (18%)", or "0 B (Standby)" with nothing allocated.
    static std::string virtualGaugeText(const VornVirtualMemorySummary& summary, VornLanguage language);

private:
    Gtk::Widget* header(const VornVirtualMemorySummary& summary, VornLanguage language);
    Gtk::Widget* actionButtons(const VornVirtualMemorySummary& summary, VornLanguage language);
    void runInBackground(VornSuiteCommandKind kind, const std::string& doneEN, const std::string& doneTR,
                         VornLanguage language);

    VornSuiteApp sourceApp_;
    Feedback onFeedback_;
};

}  // namespace vorn
