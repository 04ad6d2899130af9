#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Finds a shared library by its name where the dynamic loader would find it for this program: in the
// folders the loader searches ($LD_LIBRARY_PATH, the program's run path, the system's folders) and in the
// loader's cache, passing over a file built for another machine as the loader does. It loads nothing, so a
// look-up costs a few small reads rather than the loading of the library and all it needs.
class VornLibraryLocator {
public:
    // The ELF class and machine of a file the loader would take.
    struct Machine {
        unsigned char elfClass = 0;
        unsigned short machine = 0;
        bool operator==(const Machine&) const = default;
    };
    struct Places {
        std::vector<std::filesystem::path> directories;
        // The loader's cache (ldconfig's, in glibc's format); none where it cannot be read.
        std::filesystem::path cache;
        Machine machine;
    };

    explicit VornLibraryLocator(Places places);
    // Where the loader looks for a library this program opens.
    static VornLibraryLocator ofThisProgram();
    // The machine a shared library or program file is built for; none for a file that is not ELF.
    static std::optional<Machine> machineOf(const std::filesystem::path& file);

    // The file the loader would take for `soname` (a name with a slash is a path), if there is one; a file
    // there that is no library is taken, as the loader takes it and fails to load it.
    std::optional<std::filesystem::path> find(std::string_view soname) const;
    // False where a cache is there in a format this does not read: a library not found may be in it.
    bool readsCache() const { return readsCache_; }

private:
    bool loadable(const std::filesystem::path& file) const;
    std::optional<std::filesystem::path> findInCache(std::string_view soname) const;

    Places places_;
    std::string cache_;
    // Where the cache's entries start in `cache_`; none without a cache this reads.
    std::optional<std::size_t> cacheStart_;
    bool readsCache_ = true;
};

}  // namespace vorn
