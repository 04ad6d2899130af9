#pragma once

#include "app/Interfaces/KavoFilePanelPresenter.hpp"
#include "app/ViewModels/Contracts/KavoServiceListBackup.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoSelectionModel.hpp"
#include "app/ViewModels/Models/KavoServiceListModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "app/ViewModels/Rules/KavoPresentationCommands.hpp"
#include "app/ViewModels/Rules/KavoServiceHibernation.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <filesystem>
#include <memory>
#include <vector>

namespace vorn {

class KavoSelectionCommands;
class KavoServiceListCommands;

// The service list as a JSON backup file: exporting every service, and importing a file's
// services as new ones beside those already there. Its panels open only while the window takes
// requests, and close, answering nothing, when it stops.
class KavoServicesBackup final : public KavoServiceListBackup {
public:
    struct Parts {
        KavoPersistenceStore& store;
        const KavoServiceListModel& serviceList;
        const KavoSelectionModel& selection;
        const KavoSettingsModel& settings;
        KavoBannersModel& banners;
        // Missing, neither panel opens.
        std::shared_ptr<KavoFilePanelPresenter> filePanels;
        // Whether a panel may open over the window.
        const KavoPresentationCommands& presentation;
        // Appends the imported services, with fresh runtime states.
        KavoServiceListCommands& serviceListCommands;
        // With nothing selected, the first service is selected and woken after an import.
        KavoSelectionCommands& selectionCommands;
        // Imported services pinned awake load after the selected one, as additions do.
        KavoServiceHibernation& hibernation;
    };

    explicit KavoServicesBackup(Parts parts);

    void presentExportPanel() override;
    void presentImportPanel() override;

private:
    void exportServices(const std::filesystem::path& file);
    void importServices(const std::filesystem::path& file);

    Parts parts_;
    ScopedConnection panelsClosedUnderLock_;
    // The panels' answers hold this weakly, so they do nothing once the backup is gone.
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
