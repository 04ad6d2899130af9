#pragma once

#include <string>
#include <utility>

#include "core/Services/KavoUnreadableStoreFile.hpp"

namespace vorn {

// How the program takes what it reads of the store: a missing file is the empty list or the default
// settings, as for a new user; a file that cannot be read stays where it is, untouched, and a command
// that needs it says so and changes nothing.
struct KavoStoreReading {
    template <typename T>
    static tl::expected<T, KavoUnreadableStoreFile> missingAsDefault(KavoStoreRead<T> read) {
        if (!read) return tl::unexpected(std::move(read.error()));
        return std::move(*read).value_or(T{});
    }

    // What the program says of such a file: which one and why.
    static std::string problem(const KavoUnreadableStoreFile& unreadable);
};

}  // namespace vorn
