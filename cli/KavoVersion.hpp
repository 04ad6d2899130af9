#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Version and build of the command-line program, from the VERSION file delivered beside it.
struct KavoVersion {
    std::string version = "1.0.0";
    std::string build = "100";

    // Lines "VERSION=" and "BUILD=" (prefix at the line start, value trimmed; a later line wins).
    static KavoVersion parse(std::string_view text);

    // The first readable UTF-8 file among `candidates`, else the defaults.
    static KavoVersion readFirst(const std::vector<std::filesystem::path>& candidates);

    // `<exe dir>/../share/vornkavo/VERSION` (installed and build layouts), then
    // `<exe dir>/../Resources/VERSION`, then `VERSION` in the working directory.
    static KavoVersion readBundleOrRepoVersion();
};

}  // namespace vorn
