#pragma once

#include "app/Interfaces/KavoDockBadgeRendering.hpp"
#include "app/ViewModels/KavoBannersModel.hpp"
#include "app/ViewModels/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/KavoServiceListModel.hpp"
#include "app/ViewModels/KavoSettingsModel.hpp"
#include "kit/System/Scheduler.hpp"

#include <cstdint>
#include <functional>

namespace vorn {

// The unread counts the dock tile and the application show, planned from the services, their runtime
// states and the settings, and the sample badges the privacy settings preview on the dock for a while.
class KavoBadgeSummaries final {
public:
    struct Parts {
        const KavoServiceListModel& serviceList;
        const KavoRuntimeStatesModel& runtime;
        const KavoSettingsModel& settings;
        KavoBannersModel& banners;
        KavoDockBadgeRendering& renderer;
        Scheduler& scheduler;
        // Told the total after every sync; may be empty.
        std::function<void(std::int64_t unreadTotal, bool doNotDisturb)> unreadSummaryChanged;
    };

    explicit KavoBadgeSummaries(Parts parts);

    // Draws the dock's badges anew and tells the application the total.
    void sync();
    long long totalUnreadCount() const;
    bool totalHasActivityDot() const;
    // Sample badges on the dock for four seconds, then the real ones again.
    void previewColoredDockBadgesTemporarily();
    // At shut-down: a running preview ends without drawing the real badges again.
    void cancelPreview() { previewTask_.cancel(); }

private:
    Parts parts_;
    TimerHandle previewTask_;
};

}  // namespace vorn
