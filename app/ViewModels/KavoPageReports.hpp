#pragma once

#include "app/Interfaces/KavoWebViewPoolDelegate.hpp"
#include "app/ViewModels/KavoBannersModel.hpp"
#include "app/ViewModels/KavoFeedCommands.hpp"
#include "app/ViewModels/KavoRuntimeStatesModel.hpp"
#include "app/ViewModels/KavoServiceListModel.hpp"

#include <optional>
#include <string>

namespace vorn {

// What the web view pool reports of its pages, taken into the services' runtime states, the badges
// and the toasts; a page's notifications go on to the feed's rules.
class KavoPageReports final : public KavoWebViewPoolDelegate {
public:
    struct Parts {
        const KavoServiceListModel& serviceList;
        KavoRuntimeStatesModel& runtime;
        KavoBannersModel& banners;
        // Takes a page's web notifications.
        KavoFeedCommands& feedCommands;
    };

    explicit KavoPageReports(Parts parts);

    std::optional<KavoServiceInstance> webPoolServiceForID(KavoWebViewPoolInterface& pool,
                                                           const VornUUID& serviceID) override;
    void webPoolDidUpdateTitle(KavoWebViewPoolInterface& pool, const std::string& title, const std::string& url,
                               const VornUUID& serviceID) override;
    void webPoolDidReceiveWebNotification(KavoWebViewPoolInterface& pool, const std::string& title,
                                          const std::string& body, const std::optional<std::string>& tag, bool silent,
                                          const VornUUID& serviceID) override;
    void webPoolDidReceiveAppBadge(KavoWebViewPoolInterface& pool, int count, bool hasFlag,
                                   const VornUUID& serviceID) override;
    void webPoolDidUpdateAudioPlaying(KavoWebViewPoolInterface& pool, bool playing, const VornUUID& serviceID) override;
    void webPoolDidEncounterError(KavoWebViewPoolInterface& pool, std::optional<KavoLoadFailure> failure,
                                  const VornUUID& serviceID) override;
    void webPoolDidUpdateDownloads(KavoWebViewPoolInterface& pool,
                                   const std::vector<KavoDownloadProgress>& downloads) override;
    void webPoolDidCompleteDownload(KavoWebViewPoolInterface& pool, const std::filesystem::path& file,
                                    const std::string& fileName) override;
    void webPoolDidFailDownload(KavoWebViewPoolInterface& pool, const std::string& fileName,
                                const KavoDownloadFailure& failure) override;
    void webPoolCouldNotCreateDownloadsFolder(KavoWebViewPoolInterface& pool,
                                              const std::filesystem::path& folder) override;
    void webPoolDidShowPage(KavoWebViewPoolInterface& pool, const VornUUID& serviceID) override;
    void webPoolDidUpdateNavigationState(KavoWebViewPoolInterface& pool, const KavoNavigationState& state,
                                         const VornUUID& serviceID) override;

private:
    Parts parts_;
};

}  // namespace vorn
