#pragma once

namespace vorn {

struct KavoDockBadgePlan;

// What shows the unread counts as the badge summaries plan them: the dock's launcher entry and the tray.
class KavoBadgePlanDisplay {
public:
    virtual ~KavoBadgePlanDisplay() = default;
    // Shows the plan; one equal to the last shown changes nothing on screen.
    virtual void apply(const KavoDockBadgePlan& plan) = 0;
};

}  // namespace vorn
