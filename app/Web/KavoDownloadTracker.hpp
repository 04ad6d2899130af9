#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/Web/KavoActiveDownload.hpp"

typedef struct _WebKitDownload WebKitDownload;

namespace vorn {

// Saves the pages' downloads into the Downloads folder under free names, making the folder when it is
// missing. Two downloads never share a destination, and finishing never replaces a file that is already
// there. Main thread.
class KavoDownloadTracker {
public:
    using Completed = std::function<void(const std::filesystem::path& file, const std::string& fileName)>;
    using Failed = std::function<void(const std::string& fileName, const std::string& errorMessage)>;
    // The download failed because its folder was missing and could not be made.
    using FolderUnmade = std::function<void(const std::filesystem::path& folder, const std::error_code& error)>;

    KavoDownloadTracker(std::function<std::filesystem::path()> downloadsFolder, Completed onCompleted, Failed onFailed,
                        FolderUnmade onFolderUnmade);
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
    void finish(WebKitDownload* download);
    void fail(WebKitDownload* download, const std::string& errorMessage);

private:
    struct Callbacks;
    bool isTaken(const std::filesystem::path& path) const;
    void stop(WebKitDownload* download);
    void stopConfirmed(WebKitDownload* download);
    void release(WebKitDownload* download);

    std::function<std::filesystem::path()> downloadsFolder_;
    Completed onCompleted_;
    Failed onFailed_;
    FolderUnmade onFolderUnmade_;
    std::set<WebKitDownload*> tracked_;  // each holds one reference
    std::set<WebKitDownload*> created_;  // the engine has made their files
    std::map<WebKitDownload*, KavoActiveDownload> active_;
    std::map<WebKitDownload*, std::filesystem::path> stopping_;  // with their partial file, when chosen
    std::vector<std::function<void()>> whenStopped_;
};

}  // namespace vorn
