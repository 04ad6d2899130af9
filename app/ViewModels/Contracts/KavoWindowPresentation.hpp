#pragma once

#include "app/Interfaces/KavoDownloadProgress.hpp"
#include "app/ViewModels/Contracts/KavoStoreSaveProblem.hpp"
#include "app/ViewModels/Contracts/KavoToastMessage.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoUnreadableStoreFile.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/Published.hpp"

#include <optional>
#include <vector>

namespace vorn {

// What the window's content shows over the workspace: the privacy lock and the blur, the toast, the
// downloads in flight, the store's files kept aside, the window's changes not on disk, and which sheet or overlay is
// open. The workspace's `KavoPresentationCommands` implements it.
class KavoWindowPresentation {
public:
    virtual ~KavoWindowPresentation() = default;

    virtual const Published<KavoSettings>& settings() const = 0;
    virtual const Published<bool>& isPrivacyLocked() const = 0;
    virtual const Published<bool>& isAppInactive() const = 0;
    virtual const Published<std::optional<KavoToastMessage>>& toast() const = 0;
    virtual const Published<std::vector<KavoDownloadProgress>>& downloads() const = 0;
    virtual const Published<std::vector<KavoUnreadableStoreFile>>& keptAsideFiles() const = 0;
    virtual const Published<std::vector<KavoStoreSaveProblem>>& unsavedChanges() const = 0;
    virtual const Published<bool>& showQuickSwitcher() const = 0;
    virtual const Published<bool>& showCatalogSheet() const = 0;
    virtual const Published<std::optional<KavoServiceInstance>>& editingService() const = 0;
    virtual const Published<bool>& showSettingsSheet() const = 0;

    virtual void dismissToast() = 0;
    virtual void dismissKeptAsideFile(const std::filesystem::path& keptAs) = 0;
    virtual void dismissOvertakenChange(const std::filesystem::path& file) = 0;
};

}  // namespace vorn
