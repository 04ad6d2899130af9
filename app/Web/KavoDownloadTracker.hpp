#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/Interfaces/KavoDownloadFailure.hpp"
#include "app/Interfaces/KavoDownloadProgress.hpp"
#include "app/Web/KavoActiveDownload.hpp"

typedef struct _WebKitDownload WebKitDownload;
typedef struct _GError GError;

namespace vorn {

// Saves the pages' downloads into the Downloads folder under free names, making the folder when it is
// missing, and tells how far the downloads in flight have come. Two downloads never share a destination, and
// finishing never replaces a file that is already there. Main thread.
class KavoDownloadTracker {
public:
    using Completed = std::function<void(const std::filesystem::path& file, const std::string& fileName)>;
    using Failed = std::function<void(const std::string& fileName, const KavoDownloadFailure& failure)>;
    // The download failed because its folder was missing and could not be made.
    using FolderUnmade = std::function<void(const std::filesystem::path& folder, const std::error_code& error)>;
    // The downloads in flight, in the order they got their names: when one gets its name, comes a percent
    // further (of its size, or of what it has while the size is unknown) or ends, before the end's own
    // callback.
    using Changed = std::function<void(const std::vector<KavoDownloadProgress>& inFlight)>;

    KavoDownloadTracker(std::function<std::filesystem::path()> downloadsFolder, Completed onCompleted, Failed onFailed,
                        FolderUnmade onFolderUnmade, Changed onChanged);
    ~KavoDownloadTracker();
    KavoDownloadTracker(const KavoDownloadTracker&) = delete;
    KavoDownloadTracker& operator=(const KavoDownloadTracker&) = delete;

    // Takes over a download the engine started.
    void track(WebKitDownload* download);
    std::size_t activeCount() const { return active_.size(); }
    // Stops every download in flight and deletes its partial file. The engine confirms each stop
    // later and may write until then, so a partial file is deleted again once it has.
    void cancelAndCleanup();
    // Downloads stopped by `cancelAndCleanup` that the engine has not confirmed yet.
    std::size_t stoppingCount() const { return stopping_.size(); }
    // Runs `done` once no stopped download waits for the engine any more (at once when none does).
    void whenStopped(std::function<void()> done);

    // The hidden partial file for a suggested name, with its destination reserved (public for
    // the engine's destination callback).
    const KavoActiveDownload& chooseDestination(WebKitDownload* download, const std::string& suggestedName);
    void destinationCreated(WebKitDownload* download);
    // The engine has `received` bytes of the `expected` (0 when unknown).
    void progressed(WebKitDownload* download, std::uint64_t received, std::uint64_t expected);
    std::vector<KavoDownloadProgress> inFlight() const;
    // Saves the file when all of it came, else fails the download.
    void finish(WebKitDownload* download);
    void engineFailed(WebKitDownload* download, const GError* error);

private:
    void fail(WebKitDownload* download, const KavoDownloadFailure& failure);
    struct Callbacks;
    bool isTaken(const std::filesystem::path& path) const;
    void reportChange() const;
    void stopAll();
    void stop(WebKitDownload* download);
    void stopConfirmed(WebKitDownload* download);
    void release(WebKitDownload* download);

    std::function<std::filesystem::path()> downloadsFolder_;
    Completed onCompleted_;
    Failed onFailed_;
    FolderUnmade onFolderUnmade_;
    Changed onChanged_;
    std::uint64_t named_ = 0;            // downloads that got their names
    std::set<WebKitDownload*> tracked_;  // each holds one reference
    std::set<WebKitDownload*> created_;  // the engine has made their files
    std::map<WebKitDownload*, KavoActiveDownload> active_;
    std::map<WebKitDownload*, std::filesystem::path> stopping_;  // with their partial file, when chosen
    std::vector<std::function<void()>> whenStopped_;
};

}  // namespace vorn
