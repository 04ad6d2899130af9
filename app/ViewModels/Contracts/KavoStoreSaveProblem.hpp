#pragma once

#include <filesystem>

namespace vorn {

// A change of the window's that is not on disk, for the window to tell of: one the disk refused, kept and tried
// again until it lands (why: the system's error number), or one dropped for another program's write of the file
// at the same moment, told until dismissed.
struct KavoStoreSaveProblem {
    enum class Kind { refused, overtaken };

    Kind kind = Kind::refused;
    std::filesystem::path file;
    int errorCode = 0;

    bool operator==(const KavoStoreSaveProblem&) const = default;
};

}  // namespace vorn
