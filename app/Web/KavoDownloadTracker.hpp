#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/Web/KavoActiveDownload.hpp"

typedef struct _WebKitDownload WebKitDownload;

namespace vorn {

// Saves the pages' downloads into the Downloads folder under free names. Two downloads never
// share a destination, and finishing never replaces a file that is already there. Main thread.
class KavoDownloadTracker {
public:
    using Completed = std::function<void(const std::filesystem::path& file, const std::string& fileName)>;
    using Failed = std::function<void(const std::string& fileName, const std::string& errorMessage)>;

    KavoDownloadTracker(std::function<std::filesystem::path()> downloadsFolder, Completed onCompleted, Failed onFailed);
    ~KavoDownloadTracker();
    KavoDownloadTracker(const KavoDownloadTracker&) = delete;
    KavoDownloadTracker& operator=(const KavoDownloadTracker&) = delete;

    // Takes over a download the engine started.
    void track(WebKitDownload* download);
    std::size_t activeCount() const { return active_.size(); }
    // Stops every download in flight and deletes its partial file.
    void cancelAndCleanup();

    // The hidden partial file for a suggested name, with its destination reserved (public for
    // the engine's destination callback).
    const KavoActiveDownload& chooseDestination(WebKitDownload* download, const std::string& suggestedName);
    void finish(WebKitDownload* download);
    void fail(WebKitDownload* download, const std::string& errorMessage);

private:
    struct Callbacks;
    bool isTaken(const std::filesystem::path& path) const;
    void release(WebKitDownload* download);

    std::function<std::filesystem::path()> downloadsFolder_;
    Completed onCompleted_;
    Failed onFailed_;
    std::set<WebKitDownload*> tracked_;  // each holds one reference
    std::map<WebKitDownload*, KavoActiveDownload> active_;
};

}  // namespace vorn
