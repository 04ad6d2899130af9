/*
 * Maps a session id to its folders under two roots and deletes them on request. Both deletions go
 * through one helper that reports failure as text instead of throwing.
 */
#include "core/Services/KavoSessionFolders.hpp"

#include "kit/System/VornSupportFolders.hpp"

#include <system_error>

namespace vorn {
namespace {

std::string removeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that doesn't exist is no error here, so removing the same session twice also gives
    // an empty text.
    std::filesystem::remove_all(folder, ec);
    return ec ? folder.string() + ": " + ec.message() : std::string();
}

}  // namespace

KavoSessionFolders KavoSessionFolders::ofStore(const std::filesystem::path& storeDirectory) {
    // The values follow the order of the fields: website data first, then cache.
    return {storeDirectory / "WebsiteData", VornSupportFolders::cacheHome() / "Quillmere" / "VornKavo"};
}

std::filesystem::path KavoSessionFolders::dataDirectory(const VornUUID& sessionID) const {
    return websiteData / sessionID.toString();
}

std::filesystem::path KavoSessionFolders::cacheDirectory(const VornUUID& sessionID) const {
    return cache / sessionID.toString();
}

std::string KavoSessionFolders::removeWebsiteData(const VornUUID& sessionID) const {
    return removeFolder(dataDirectory(sessionID));
}

std::string KavoSessionFolders::removeCache(const VornUUID& sessionID) const {
    return removeFolder(cacheDirectory(sessionID));
}

}  // namespace vorn
