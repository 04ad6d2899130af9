#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/SkarnLiveStatus.hpp"
#include "kit/System/VornSuiteApp.hpp"
#include "kit/System/VornSuiteCommandKind.hpp"
#include "kit/System/VornVirtualMemorySummary.hpp"

namespace vorn {

// One chip of the suite quick-actions strip: the command it sends and how it looks.
struct VornSuiteQuickAction {
    VornSuiteCommandKind kind;
    VornSuiteApp target;
    std::string title;
    std::string helpText;
    std::string symbolName;
    const char* tintClass;  // the style sheet's class of the chip's colour
    bool emphasized = false;
    // The line shown after the command went out, in English and Turkish.
    std::string successEN, successTR;
};

// The chips the strip offers: Brevik's, Skarn's and Tandro's, each group only when its sibling is
// not the host and has its command-line tool or is installed.
class VornSuiteQuickActions {
public:
    using Availability = std::function<bool(VornSuiteApp)>;

    static std::vector<VornSuiteQuickAction> chips(VornSuiteApp currentApp,
                                                   const std::optional<VornVirtualMemorySummary>& vmSummary,
                                                   const std::optional<SkarnLiveStatus>& skarnStatus,
                                                   VornLanguage language, bool compact,
                                                   const Availability& isAvailable = siblingAvailable);

    // The sibling's tool is found, or else the sibling is installed.
    static bool siblingAvailable(VornSuiteApp app);
};

}  // namespace vorn
