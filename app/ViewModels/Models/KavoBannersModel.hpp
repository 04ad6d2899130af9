#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Interfaces/KavoDownloadProgress.hpp"
#include "app/Interfaces/KavoDownloadProgressReports.hpp"
#include "app/ViewModels/Contracts/KavoHumanAttentionBanner.hpp"
#include "app/ViewModels/Contracts/KavoHumanAttentionStrip.hpp"
#include "app/ViewModels/Contracts/KavoToastMessage.hpp"
#include "app/ViewModels/Contracts/KavoToastText.hpp"
#include "app/ViewModels/Contracts/KavoToasts.hpp"
#include "core/Services/KavoUnreadableStoreFile.hpp"
#include "kit/System/Clock.hpp"
#include "kit/System/Scheduler.hpp"
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The toast at the foot of the window, which goes by itself after a few seconds, the downloads in
// flight shown beside it until they end, the store's files kept aside, each told of until it is
// dismissed (the window may be shown long after), and the banner an outside agent raises, which stays
// until it is dismissed. A toast on screen is worded again when `language` changes.
class KavoBannersModel final : public KavoHumanAttentionStrip, public KavoToasts, public KavoDownloadProgressReports {
public:
    struct Parts {
        const Clock& clock;
        Scheduler& scheduler;
        const Published<VornLanguage>& language;
    };

    explicit KavoBannersModel(Parts parts);
    KavoBannersModel(const KavoBannersModel&) = delete;
    KavoBannersModel& operator=(const KavoBannersModel&) = delete;

    OwnedPublished<std::optional<KavoToastMessage>, KavoBannersModel> toast;
    OwnedPublished<std::optional<KavoHumanAttentionBanner>, KavoBannersModel> humanAttentionBanner;
    OwnedPublished<std::vector<KavoDownloadProgress>, KavoBannersModel> downloads;
    OwnedPublished<std::vector<KavoUnreadableStoreFile>, KavoBannersModel> keptAsideFiles;

    void showToast(KavoToastText text, const std::string& symbol, bool isWarning = false,
                   KavoToastText actionTitle = nullptr,
                   const std::optional<std::filesystem::path>& revealFileURL = std::nullopt) override;
    void dismissToast();
    void showDownloads(std::vector<KavoDownloadProgress> inFlight) override { downloads.set(std::move(inFlight)); }
    // Tells of these too; files the store could not move aside are only logged.
    void tellOfKeptAsideFiles(const std::vector<KavoUnreadableStoreFile>& files);
    void dismissKeptAsideFile(const std::filesystem::path& keptAs);
    // A blank reason raises nothing.
    void requestHumanAttention(const std::string& serviceName, const std::string& reason,
                               const std::string& sourceAgent);
    void dismissHumanAttentionBanner() override;

private:
    void word(KavoToastMessage& shown) const;

    const Clock& clock_;
    Scheduler& scheduler_;
    const Published<VornLanguage>& language_;
    ScopedConnection languageChanged_;
    KavoToastText toastText_;
    KavoToastText toastActionTitle_;
    TimerHandle toastTask_;
};

}  // namespace vorn
