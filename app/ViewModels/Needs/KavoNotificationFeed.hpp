#pragma once

#include "app/ViewModels/Contracts/KavoFeedEditing.hpp"
#include "app/ViewModels/Contracts/KavoFeedItemActions.hpp"
#include "app/ViewModels/Models/KavoFeedModel.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"

namespace vorn {

// The unified notification feed as the feed drawer shows it, with its filters and search, and as
// the header, the drawer's tab, the tray and the privacy settings count, open or clear it: the feed
// read-only, what the feed changes in itself, and what its items open. The workspace makes it.
struct KavoNotificationFeed {
    // Newest first, with the drawer's filters and the unread count.
    const KavoFeedModel& state;
    KavoFeedEditing& editing;
    KavoFeedItemActions& actions;
    // The workspace's time and timers, for the feed's relative times.
    const Clock& clock;
    Scheduler& scheduler;
};

}  // namespace vorn
