#pragma once

#include <filesystem>
#include <string_view>

namespace vorn {

// Where the maker's apps keep their files. Read from the environment on every call, so tests
// (and a changed XDG setting) take effect at once.
class VornSupportFolders {
public:
    // $XDG_DATA_HOME, by default ~/.local/share: where programs keep their data.
    static std::filesystem::path userDataDirectory();
    // $XDG_DATA_HOME/Quillmere, by default ~/.local/share/Quillmere; shared by the maker's apps.
    static std::filesystem::path makerSupportDirectory();
    // The support folder's subfolder of one app, for example .../Quillmere/VornKavo.
    static std::filesystem::path applicationSupportDirectory(std::string_view appName);
    // $XDG_CONFIG_HOME, by default ~/.config.
    static std::filesystem::path configHome();
    // $XDG_CONFIG_HOME/Quillmere, by default ~/.config/Quillmere: the apps' preference files.
    static std::filesystem::path makerConfigDirectory();
    // $XDG_CACHE_HOME, by default ~/.cache.
    static std::filesystem::path cacheHome();
    static std::filesystem::path homeDirectory();
};

}  // namespace vorn
