#pragma once

#include "app/Interfaces/KavoBadgePlanDisplay.hpp"
#include "app/Interfaces/KavoDockBadgeRendering.hpp"
#include "app/ViewModels/Contracts/KavoDockBadgePreview.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "core/Services/KavoDockBadgePlan.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <sigc++/signal.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The unread counts the dock and the tray show, planned from the services, their runtime states, the
// settings and the language. It follows each of them, so no change needs to tell it: a change plans an
// update on the next main-loop turn, however many come in the turn, and the update reaches the dock and
// every display shown only when something the counts are drawn from changed. Also the sample badges the
// privacy settings preview on the dock for a while.
class KavoBadgeSummaries final : public KavoDockBadgePreview {
public:
    struct Parts {
        const KavoServiceListModel& serviceList;
        const KavoRuntimeStatesModel& runtime;
        const KavoSettingsModel& settings;
        KavoBannersModel& banners;
        KavoDockBadgeRendering& dock;
        Scheduler& scheduler;
    };

    explicit KavoBadgeSummaries(Parts parts);
    KavoBadgeSummaries(const KavoBadgeSummaries&) = delete;
    KavoBadgeSummaries& operator=(const KavoBadgeSummaries&) = delete;

    // The plan of the counts as they are now.
    KavoDockBadgePlan currentPlan() const;
    // Gives `display` the current plan at once, and every update while the connection lasts.
    [[nodiscard]] ScopedConnection show(KavoBadgePlanDisplay& display);
    // The unread total of the plan, the one the dock and the tray show.
    std::int64_t totalUnreadCount() const;
    void previewColoredDockBadgesTemporarily() override;
    // At shut-down: nothing is drawn any more, not even the real badges after a running preview.
    void stop();

private:
    // What the badges are drawn from: the services that count, in list order, and how they are drawn.
    struct Sources {
        struct Counted {
            VornUUID serviceID;
            std::string name;
            std::uint32_t accentHex = 0;
            std::int64_t orderIndex = 0;
            std::int64_t unreadCount = 0;
            bool hasActivityDot = false;
            bool operator==(const Counted&) const = default;
        };
        std::vector<Counted> counted;
        bool doNotDisturb = false;
        bool coloredDockBadges = false;
        VornLanguage language = VornLanguage::en;
        bool operator==(const Sources&) const = default;
    };

    Sources currentSources() const;
    void updateSoon();
    // Draws the counts anew when what they are drawn from changed since they were last drawn.
    void update();

    Parts parts_;
    std::vector<ScopedConnection> sourceChanges_;
    TimerHandle plannedUpdate_;
    std::optional<Sources> drawnFrom_;
    sigc::signal<void(const KavoDockBadgePlan&)> shownDisplays_;
    TimerHandle previewTask_;
};

}  // namespace vorn
