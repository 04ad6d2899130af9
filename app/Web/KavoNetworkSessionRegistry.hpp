#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Services/KavoSessionFolders.hpp"
#include "kit/Utilities/VornUUID.hpp"

typedef struct _WebKitNetworkSession WebKitNetworkSession;
typedef struct _WebKitDownload WebKitDownload;

namespace vorn {

// One persistent network session per session id: its website data in
// <store>/WebsiteData/<sessionID>/ and its cache in <cache>/<sessionID>/. Services with the same
// session id share it. Every web view and popup on a session holds it; its data is removed only
// once the last of them is gone. Main thread only.
class KavoNetworkSessionRegistry {
public:
    using DownloadStarted = std::function<void(WebKitDownload*)>;
    // Called once the data is gone: an empty text on success, else what went wrong.
    using RemovalCompletion = std::function<void(const std::string& failure)>;

    KavoNetworkSessionRegistry(KavoSessionFolders folders, DownloadStarted onDownloadStarted);
    ~KavoNetworkSessionRegistry();
    KavoNetworkSessionRegistry(const KavoNetworkSessionRegistry&) = delete;
    KavoNetworkSessionRegistry& operator=(const KavoNetworkSessionRegistry&) = delete;

    // The session of `sessionID`, made on first use; the caller takes one hold on it.
    WebKitNetworkSession* acquire(const VornUUID& sessionID);
    // Gives a hold back; a removal waiting for the session runs after its last hold.
    void release(const VornUUID& sessionID);
    int holders(const VornUUID& sessionID) const;

    // Deletes the session's website data and cache. Runs at once when nothing holds the session,
    // else after the last hold is given back.
    void removeData(const VornUUID& sessionID, RemovalCompletion completion);

    std::filesystem::path dataDirectory(const VornUUID& sessionID) const { return folders_.dataDirectory(sessionID); }
    std::filesystem::path cacheDirectory(const VornUUID& sessionID) const { return folders_.cacheDirectory(sessionID); }

private:
    struct Entry {
        WebKitNetworkSession* session = nullptr;
        int holders = 0;
        std::vector<RemovalCompletion> pendingRemovals;
    };
    struct Callbacks;

    void removeNow(const VornUUID& sessionID, std::vector<RemovalCompletion> completions);
    void forget(Entry& entry);

    KavoSessionFolders folders_;
    DownloadStarted onDownloadStarted_;
    std::map<VornUUID, Entry> entries_;
};

}  // namespace vorn
