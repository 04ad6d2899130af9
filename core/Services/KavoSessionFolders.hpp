#pragma once

#include <filesystem>
#include <string>

#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Where a session's website data and cache are kept: <websiteData>/<sessionID>/ and <cache>/<sessionID>/.
// A session id is a UUID, read from the store as one or the whole file is refused, so each folder is
// one plain name inside its root, never a path that leads out of it.
struct KavoSessionFolders {
    std::filesystem::path websiteData;
    std::filesystem::path cache;

    // The store's: its WebsiteData folder, and the application's folder in the user's cache
    // ($XDG_CACHE_HOME/Quillmere/VornKavo).
    static KavoSessionFolders ofStore(const std::filesystem::path& storeDirectory);

    std::filesystem::path dataDirectory(const VornUUID& sessionID) const;
    std::filesystem::path cacheDirectory(const VornUUID& sessionID) const;
    // Each deletes the session's folder with all it holds (a link in it, not what the link names); an
    // empty text once the folder is gone, else what went wrong.
    std::string removeWebsiteData(const VornUUID& sessionID) const;
    std::string removeCache(const VornUUID& sessionID) const;
};

}  // namespace vorn
