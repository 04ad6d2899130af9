#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <tl/expected.hpp>

namespace vorn {

// A file of the store that is there but could not be read, and why; what it holds is the user's still.
struct KavoUnreadableStoreFile {
    std::filesystem::path file;
    std::string reason;
    // Where the application moved it, so that no save of its own overwrites it; none while it is where it was.
    std::optional<std::filesystem::path> keptAs;

    bool operator==(const KavoUnreadableStoreFile&) const = default;
};

// A store file's value, nothing when there is no such file, or the file that could not be read.
template <typename T>
using KavoStoreRead = tl::expected<std::optional<T>, KavoUnreadableStoreFile>;

}  // namespace vorn
