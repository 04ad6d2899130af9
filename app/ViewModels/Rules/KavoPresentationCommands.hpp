#pragma once

#include <optional>
#include <string>

#include "app/ViewModels/Contracts/KavoAISettingsOpening.hpp"
#include "app/ViewModels/Contracts/KavoServiceSheets.hpp"
#include "app/ViewModels/Contracts/KavoSettingsSheetHost.hpp"
#include "app/ViewModels/Contracts/KavoWindowOverlays.hpp"
#include "app/ViewModels/Contracts/KavoWindowPresentation.hpp"
#include "app/ViewModels/Models/KavoBannersModel.hpp"
#include "app/ViewModels/Models/KavoPrivacyLockModel.hpp"
#include "app/ViewModels/Models/KavoSettingsModel.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {

// Which sheets and overlays the window shows, and what the window's content shows with them: the
// privacy lock and the blur, the toast, and the settings it is drawn in. The one rule of what may open
// over the window: nothing while the privacy lock is on, and engaging it closes what is open. The
// application's own windows, dialogs and menus follow `windowTakesRequests`.
class KavoPresentationCommands final : public KavoWindowPresentation,
                                       public KavoSettingsSheetHost,
                                       public KavoServiceSheets,
                                       public KavoWindowOverlays,
                                       public KavoAISettingsOpening {
public:
    struct Parts {
        const KavoPrivacyLockModel& privacyLock;
        const KavoSettingsModel& settings;
        KavoBannersModel& banners;
        // The settings sheet's version tab shows its entries.
        VornAppLogger& logger;
    };

    explicit KavoPresentationCommands(Parts parts);

    const Published<KavoSettings>& settings() const override { return settings_.settings; }
    const Published<bool>& isPrivacyLocked() const override { return privacyLock_.isPrivacyLocked; }
    const Published<bool>& isAppInactive() const override { return privacyLock_.isAppInactive; }
    const Published<std::optional<KavoToastMessage>>& toast() const override { return banners_.toast; }
    const Published<std::vector<KavoDownloadProgress>>& downloads() const override { return banners_.downloads; }
    const Published<std::vector<KavoUnreadableStoreFile>>& keptAsideFiles() const override {
        return banners_.keptAsideFiles;
    }
    const Published<std::vector<KavoStoreSaveProblem>>& unsavedChanges() const override {
        return banners_.unsavedChanges;
    }
    const Published<bool>& showQuickSwitcher() const override { return showQuickSwitcher_; }
    const Published<bool>& showCatalogSheet() const override { return showCatalogSheet_; }
    const Published<std::optional<KavoServiceInstance>>& editingService() const override { return editingService_; }
    const Published<bool>& showSettingsSheet() const override { return showSettingsSheet_; }
    const Published<std::string>& settingsInitialTab() const override { return settingsInitialTab_; }
    const Published<bool>& windowTakesRequests() const override { return windowTakesRequests_; }
    VornAppLogger& logger() override { return logger_; }

    void dismissToast() override { banners_.dismissToast(); }
    void dismissKeptAsideFile(const std::filesystem::path& keptAs) override { banners_.dismissKeptAsideFile(keptAs); }
    void dismissOvertakenChange(const std::filesystem::path& file) override { banners_.dismissOvertakenChange(file); }
    void showCatalog() override;
    void dismissCatalog() override;
    void toggleQuickSwitcher() override;
    void dismissQuickSwitcher() override;
    void showSettings() override;
    void dismissSettings() override;
    void editService(const KavoServiceInstance& service) override;
    void dismissServiceEditor() override;
    // Opens the settings sheet on the AI and agent tab.
    void showAISettings() override;

private:
    void followPrivacyLock(bool locked);
    void openSettingsOn(const char* tab);

    const KavoPrivacyLockModel& privacyLock_;
    const KavoSettingsModel& settings_;
    KavoBannersModel& banners_;
    VornAppLogger& logger_;
    OwnedPublished<bool, KavoPresentationCommands> showCatalogSheet_{false};
    OwnedPublished<std::optional<KavoServiceInstance>, KavoPresentationCommands> editingService_;
    OwnedPublished<bool, KavoPresentationCommands> showSettingsSheet_{false};
    OwnedPublished<std::string, KavoPresentationCommands> settingsInitialTab_{"general"};
    OwnedPublished<bool, KavoPresentationCommands> showQuickSwitcher_{false};
    OwnedPublished<bool, KavoPresentationCommands> windowTakesRequests_{true};
    ScopedConnection privacyLockFollowed_;
};

}  // namespace vorn
