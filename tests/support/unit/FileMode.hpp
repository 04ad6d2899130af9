#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace vorn::test {

// The permission bits of a file or folder (0 when it does not exist).
inline unsigned fileModeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

}  // namespace vorn::test
