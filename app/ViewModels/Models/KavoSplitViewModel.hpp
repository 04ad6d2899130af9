#pragma once

#include <optional>
#include <vector>

#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// Split view: the service of the second pane and the share of the stage the main pane takes.
class KavoSplitViewModel {
public:
    // The second pane's service is looked up in `serviceList`, against the selection.
    struct Parts {
        const KavoServiceListModel& serviceList;
        const KavoSelectionModel& selection;
    };

    explicit KavoSplitViewModel(Parts parts);

    OwnedPublished<std::optional<VornUUID>, KavoSplitViewModel> secondaryServiceID;
    OwnedPublished<double, KavoSplitViewModel> splitRatio{0.5};

    void showBeside(const VornUUID& serviceID);
    void close();
    void setSplitRatio(double ratio);

    // The second pane's service; none while split view is closed or collapsed onto the selection.
    std::optional<KavoServiceInstance> secondaryService() const;
    // The first service in list order that is not `id`.
    static const KavoServiceInstance* firstServiceOtherThan(const std::vector<KavoServiceInstance>& services,
                                                            const std::optional<VornUUID>& id);

private:
    const KavoServiceListModel& serviceList_;
    const KavoSelectionModel& selection_;
};

}  // namespace vorn
