#pragma once

#include <optional>

#include "app/Interfaces/KavoWebViewPoolInterface.hpp"
#include "app/ViewModels/Contracts/KavoServiceSleep.hpp"
#include "app/ViewModels/Contracts/KavoSplitViewActions.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoFeedModel.hpp"
#include "app/ViewModels/Models/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSplitViewModel.hpp"
#include "app/ViewModels/Rules/KavoSelectionCommands.hpp"
#include "kit/System/Clock.hpp"

namespace vorn {

// Opening, closing and swapping split view: the rules that tie the second pane to the selection,
// the service list, the pages, the feed and the services' idle clocks.
class KavoSplitViewCommands final : public KavoSplitViewActions {
public:
    struct Parts {
        KavoSplitViewModel& splitView;
        const KavoServiceListModel& serviceList;
        const KavoSelectionModel& selection;
        KavoSelectionCommands& selectionCommands;
        KavoRuntimeStatesModel& runtime;
        KavoFeedModel& feed;
        KavoBannersModel& banners;
        KavoWebViewPoolInterface& pool;
        const Clock& clock;
        // Wakes the services the panes show.
        KavoServiceSleep& sleep;
    };

    explicit KavoSplitViewCommands(Parts parts);

    void toggleSplitView() override;
    void openInSplitView(const VornUUID& serviceID) override;
    void closeSplitView() override;
    void swapSplitPanes() override;
    void reloadSecondaryPane() override;
    void setSplitRatio(double ratio) override;

private:
    void warnSplitViewNeedsTwoServices();

    Parts parts_;
};

}  // namespace vorn
