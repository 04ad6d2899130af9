#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Interfaces/KavoDownloadProgress.hpp"
#include "app/Interfaces/KavoDownloadProgressReports.hpp"
#include "app/ViewModels/Contracts/KavoHumanAttentionBanner.hpp"
#include "app/ViewModels/Contracts/KavoHumanAttentionStrip.hpp"
#include "app/ViewModels/Contracts/KavoStoreSaveProblem.hpp"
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
// dismissed (the window may be shown long after), the window's changes that are not on disk, and the banner an outside
// agent raises, which stays until it is dismissed. A toast on screen is worded again when `language` changes. While
// what pages cause is held (the window takes no requests), a page's toast and one with an action wait and the downloads
// in flight show as none; once let go, each that waited is told in turn, none replacing another.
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
    // Refused saves first, in the order of their files, then the changes another program's write overtook.
    OwnedPublished<std::vector<KavoStoreSaveProblem>, KavoBannersModel> unsavedChanges;

    void showToast(KavoToastText text, const std::string& symbol, bool isWarning = false,
                   KavoToastText actionTitle = nullptr,
                   const std::optional<std::filesystem::path>& revealFileURL = std::nullopt) override;
    void dismissToast();
    void showDownloads(std::vector<KavoDownloadProgress> inFlight) override;
    // The toasts a page causes, a download's end: held with what pages cause.
    KavoToasts& pageToasts() { return pageToasts_; }
    // Holding takes a page's toast or one with an action off the window, to come back when let go with all
    // those raised meanwhile, in the order raised, one after another, and the downloads in flight with it.
    void holdWhatPagesCause(bool held);
    // Tells of these too; files the store could not move aside are only logged.
    void tellOfKeptAsideFiles(const std::vector<KavoUnreadableStoreFile>& files);
    void dismissKeptAsideFile(const std::filesystem::path& keptAs);
    // The saves the disk refuses now, in place of those told before: one that landed is no longer told of.
    void tellOfRefusedSaves(std::vector<KavoStoreSaveProblem> refused);
    // Changes of these files were dropped for another program's write: told of until dismissed.
    void tellOfOvertakenChanges(const std::vector<std::filesystem::path>& files);
    void dismissOvertakenChange(const std::filesystem::path& file);
    // A blank reason raises nothing.
    void requestHumanAttention(const std::string& serviceName, const std::string& reason,
                               const std::string& sourceAgent);
    void dismissHumanAttentionBanner() override;

private:
    struct Toast {
        KavoToastText text;
        std::string symbol;
        bool isWarning = false;
        KavoToastText actionTitle;
        std::optional<std::filesystem::path> revealFileURL;
        bool fromPage = false;

        // A page's words, or a way into the files, are not shown over the privacy lock.
        bool waitsWhileHeld() const { return fromPage || revealFileURL.has_value(); }
    };

    class PageToasts final : public KavoToasts {
    public:
        explicit PageToasts(KavoBannersModel& banners) : banners_(banners) {}
        void showToast(KavoToastText text, const std::string& symbol, bool isWarning, KavoToastText actionTitle,
                       const std::optional<std::filesystem::path>& revealFileURL) override;

    private:
        KavoBannersModel& banners_;
    };

    void show(Toast raised);
    void display(Toast raised);
    void tellNextWaiting();
    void word(KavoToastMessage& shown) const;

    const Clock& clock_;
    Scheduler& scheduler_;
    const Published<VornLanguage>& language_;
    ScopedConnection languageChanged_;
    PageToasts pageToasts_{*this};
    std::optional<Toast> shown_;
    // Held toasts, and those raised after them before all are told: shown in this order once let go.
    std::deque<Toast> waiting_;
    bool holding_ = false;
    std::vector<KavoDownloadProgress> inFlight_;
    TimerHandle toastTask_;
};

}  // namespace vorn
