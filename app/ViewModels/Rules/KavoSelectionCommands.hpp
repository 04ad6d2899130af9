#pragma once

#include "app/ViewModels/Contracts/KavoServiceChoosing.hpp"
#include "app/ViewModels/Models/KavoFeedModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "app/ViewModels/Rules/KavoServiceHibernation.hpp"
#include "app/ViewModels/Rules/KavoSettingsCommands.hpp"
#include "kit/System/Clock.hpp"

#include <optional>

namespace vorn {

// Choosing the service the main pane shows, the one writer of the selection: chosen by the user, the
// last one stops its idle clock, the chosen one is remembered for the next start, woken when asked,
// and its made-up unread count and feed items go as read. The other ways the selection moves (at
// start, after the list changed under it, a swap of split view's panes) are its variants below.
class KavoSelectionCommands final : public KavoServiceChoosing {
public:
    struct Parts {
        const KavoServiceListModel& serviceList;
        KavoRuntimeStatesModel& runtime;
        KavoSelectionModel& selection;
        const KavoSettingsModel& settings;
        // Keeps the chosen service for the next start.
        KavoSettingsCommands& settingsCommands;
        KavoFeedModel& feed;
        KavoServiceHibernation& hibernation;
        const Clock& clock;
    };

    explicit KavoSelectionCommands(Parts parts);

    // An unknown id changes nothing.
    void selectService(const VornUUID& serviceID, bool wakeIfNeeded) override;
    void selectAdjacentService(int offset) override;

    // At start: the service selected last time while it is still listed, else the first one.
    void restoreAtStart();
    // After the list changed under it (a removal, the other program's changes): a selection that is
    // gone, or none while services are listed, becomes the first service, woken when asked. The
    // remembered one stays as it is; the next start falls back on its own.
    void keepSelectionListed(bool wakeIfNeeded);
    // A service already on screen (split view's other pane) comes to the main pane: nothing is woken,
    // stamped or marked read, and it is remembered for the next start.
    void selectShownService(const VornUUID& serviceID);

private:
    void selectFirstListed();

    Parts parts_;
};

}  // namespace vorn
