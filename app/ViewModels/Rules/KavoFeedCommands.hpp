#pragma once

#include "app/Interfaces/KavoAIChatControl.hpp"
#include "app/Interfaces/KavoAppActivation.hpp"
#include "app/Interfaces/KavoDockBadgeRendering.hpp"
#include "app/Interfaces/KavoNativeNotifier.hpp"
#include "app/Interfaces/KavoPageNotificationReports.hpp"
#include "app/ViewModels/Contracts/KavoFeedItemActions.hpp"
#include "app/ViewModels/Models/KavoFeedModel.hpp"
#include "app/ViewModels/Models/KavoMadeAtFirstUse.hpp"
#include "app/ViewModels/Models/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "app/ViewModels/Models/KavoSplitViewModel.hpp"
#include "app/ViewModels/Rules/KavoSelectionCommands.hpp"
#include "app/ViewModels/Rules/KavoSettingsCommands.hpp"
#include "kit/System/Clock.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// A page's notifications into the feed, the unread counts and the desktop, and what the feed's views
// do with its items: the rules that tie the feed to the selection, the privacy lock, the badges and
// the assistant.
class KavoFeedCommands final : public KavoFeedItemActions, public KavoPageNotificationReports {
public:
    struct Parts {
        KavoFeedModel& feed;
        const KavoServiceListModel& serviceList;
        KavoRuntimeStatesModel& runtime;
        const KavoSelectionModel& selection;
        const KavoSplitViewModel& splitView;
        const KavoPrivacyLockModel& privacyLock;
        const KavoSettingsModel& settings;
        KavoSettingsCommands& settingsCommands;
        KavoDockBadgeRendering& dock;
        const Clock& clock;
        // Missing, no desktop notification is posted.
        std::shared_ptr<KavoNativeNotifier> notifier;
        // Missing, the application counts as inactive.
        std::shared_ptr<KavoAppActivation> appActivation;
        // The assistant, made at its first use.
        KavoMadeAtFirstUse<KavoAIChatControl>& assistant;
        // Jumping to an item selects and wakes its service.
        KavoSelectionCommands& selectionCommands;
        // Whether the window takes requests; while it does not, a jump only brings the window up.
        const Published<bool>& windowTakesRequests;
        // Asks the application for its window; may be empty.
        std::function<void()> openMainWindow;
    };

    explicit KavoFeedCommands(Parts parts);

    // A page's web notification: an item on top of the feed (or in place of the one its tag repeats),
    // counted unless the user is looking at the service, and a desktop notification where allowed.
    void receive(const std::string& title, const std::string& body, const std::optional<std::string>& tag, bool silent,
                 const VornUUID& serviceID) override;

    // Reads the item and selects its service, then brings the window up; under the privacy lock only the
    // latter, leaving the item unread and the selection as it is.
    void jumpToNotification(KavoNotificationItem item) override;
    void draftReplyWithAI(KavoNotificationItem item) override;

private:
    bool applicationIsActive() const;
    // The desktop notification of a feed item, replacing the one of that item still shown.
    void deliverNativeNotificationIfAllowed(const KavoServiceInstance& service, const KavoNotificationItem& item,
                                            bool silent);

    Parts parts_;
};

}  // namespace vorn
