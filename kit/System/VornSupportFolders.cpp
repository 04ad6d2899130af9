/*
 * Works out folder paths only: nothing here creates a folder or checks that one exists. Each XDG
 * base falls back to a folder under the home directory, and the maker's folders hang one shared
 * name beneath the data and config bases.
 */
#include "kit/System/VornSupportFolders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace vorn {
namespace {

constexpr std::string_view makerFolderName = "Quillmere";

// The XDG rules: a relative or empty value is ignored.
std::filesystem::path xdgDirectory(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    return VornSupportFolders::homeDirectory() / fallbackUnderHome;
}

}  // namespace

std::filesystem::path VornSupportFolders::homeDirectory() {
    // HOME wins over the account database, so changing it moves the XDG fallbacks as well. It has
    // to be non-empty but, unlike the XDG values, need not be absolute.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    // With neither source the root still gives an absolute path; the data folder is then
    // /.local/share.
    return "/";
}

std::filesystem::path VornSupportFolders::userDataDirectory() { return xdgDirectory("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path VornSupportFolders::makerSupportDirectory() { return userDataDirectory() / makerFolderName; }

std::filesystem::path VornSupportFolders::applicationSupportDirectory(std::string_view appName) {
    return makerSupportDirectory() / appName;
}

std::filesystem::path VornSupportFolders::configHome() { return xdgDirectory("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path VornSupportFolders::makerConfigDirectory() { return configHome() / makerFolderName; }

std::filesystem::path VornSupportFolders::cacheHome() { return xdgDirectory("XDG_CACHE_HOME", ".cache"); }

}  // namespace vorn
