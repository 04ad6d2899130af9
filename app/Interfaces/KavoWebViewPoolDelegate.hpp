#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Interfaces/KavoDownloadFailure.hpp"
#include "app/Interfaces/KavoDownloadProgress.hpp"
#include "app/Interfaces/KavoNavigationState.hpp"
#include "core/Models/KavoLoadFailure.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

struct KavoServiceInstance;
class KavoWebViewPoolInterface;

// What the web view pool reports about its pages. Called on the main thread, the pool first,
// and only while a delegate is set.
class KavoWebViewPoolDelegate {
public:
    virtual ~KavoWebViewPoolDelegate() = default;

    // The configured service with that id, or nothing.
    virtual std::optional<KavoServiceInstance> webPoolServiceForID(KavoWebViewPoolInterface& pool,
                                                                   const VornUUID& serviceID) = 0;
    // `url` is empty when the page has no address.
    virtual void webPoolDidUpdateTitle(KavoWebViewPoolInterface& pool, const std::string& title, const std::string& url,
                                       const VornUUID& serviceID) = 0;
    virtual void webPoolDidReceiveWebNotification(KavoWebViewPoolInterface& pool, const std::string& title,
                                                  const std::string& body, const std::optional<std::string>& tag,
                                                  bool silent, const VornUUID& serviceID) = 0;
    // `count` is never negative.
    virtual void webPoolDidReceiveAppBadge(KavoWebViewPoolInterface& pool, int count, bool hasFlag,
                                           const VornUUID& serviceID) = 0;
    virtual void webPoolDidUpdateAudioPlaying(KavoWebViewPoolInterface& pool, bool playing,
                                              const VornUUID& serviceID) = 0;
    // Nothing when a page load starts (clears the error), what went wrong when it fails.
    virtual void webPoolDidEncounterError(KavoWebViewPoolInterface& pool, std::optional<KavoLoadFailure> failure,
                                          const VornUUID& serviceID) = 0;
    // The downloads in flight, in the order they started: when one gets its name, when it has come a
    // percent further (of its size, or of what it has while the size is unknown) and when one ends,
    // before the end's own report.
    virtual void webPoolDidUpdateDownloads(KavoWebViewPoolInterface& pool,
                                           const std::vector<KavoDownloadProgress>& downloads) = 0;
    virtual void webPoolDidCompleteDownload(KavoWebViewPoolInterface& pool, const std::filesystem::path& file,
                                            const std::string& fileName) = 0;
    virtual void webPoolDidFailDownload(KavoWebViewPoolInterface& pool, const std::string& fileName,
                                        const KavoDownloadFailure& failure) = 0;
    // A download failed because the downloads folder was missing and could not be created.
    virtual void webPoolCouldNotCreateDownloadsFolder(KavoWebViewPoolInterface& pool,
                                                      const std::filesystem::path& folder) = 0;
    // The page of a view made since it was last asked for painted for the first time (or finished
    // loading with nothing to paint).
    virtual void webPoolDidShowPage(KavoWebViewPoolInterface& pool, const VornUUID& serviceID) = 0;
    virtual void webPoolDidUpdateNavigationState(KavoWebViewPoolInterface& pool, const KavoNavigationState& state,
                                                 const VornUUID& serviceID) = 0;
};

}  // namespace vorn
