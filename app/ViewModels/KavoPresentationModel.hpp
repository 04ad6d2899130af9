#pragma once

#include <optional>
#include <string>

#include "app/ViewModels/KavoPrivacyLockModel.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/Published.hpp"

namespace vorn {

// Which sheets and overlays the window shows. Nothing that takes input opens above the privacy
// lock, and locking closes what is open.
class KavoPresentationModel {
public:
    explicit KavoPresentationModel(const KavoPrivacyLockModel& privacyLock);

    OwnedPublished<bool, KavoPresentationModel> showCatalogSheet{false};
    OwnedPublished<std::optional<KavoServiceInstance>, KavoPresentationModel> editingService;
    OwnedPublished<bool, KavoPresentationModel> showSettingsSheet{false};
    OwnedPublished<std::string, KavoPresentationModel> settingsInitialTab{"general"};
    OwnedPublished<bool, KavoPresentationModel> showQuickSwitcher{false};

    void showCatalog();
    void dismissCatalog();
    void toggleQuickSwitcher();
    void dismissQuickSwitcher();
    // Opens the settings sheet on its general tab.
    void showSettings();
    void dismissSettings();
    void editService(const KavoServiceInstance& service);
    void dismissServiceEditor();
    // The quick switcher would take the keys and the catalog would add services behind the lock.
    void closeForPrivacyLock();
    // Opens the settings sheet on the AI and agent tab.
    void showAISettings();

private:
    const KavoPrivacyLockModel& privacyLock_;
};

}  // namespace vorn
