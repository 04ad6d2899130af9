#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoUnreadableStoreFile.hpp"
#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {

class KavoPersistenceStore;

// How the program takes what it reads of the store: a missing file is the empty list or the default
// settings, as for a new user; a file that cannot be read stays where it is, untouched, and a command
// that needs it says so and changes nothing. The running application has the services and the settings
// written from its start and writes either back at once when it goes: while it holds the store, a missing one
// is its copy still to come, waited for a while, and never an empty one; in a folder nobody may write (a
// read-only mount) it cannot come, and that is said at once.
struct KavoStoreReading {
    // How long a missing services or settings file is waited for while the application holds the store.
    static constexpr std::chrono::milliseconds applicationCopyWait{5000};
    // How often a command that another program's write of the same file beat starts again from a fresh read.
    static constexpr int attemptsBesideOtherWrites = 5;

    static tl::expected<std::vector<KavoServiceInstance>, KavoUnreadableStoreFile> services(
        KavoPersistenceStore& store);
    static tl::expected<KavoSettings, KavoUnreadableStoreFile> settings(KavoPersistenceStore& store);

    template <typename T>
    static tl::expected<T, KavoUnreadableStoreFile> missingAsDefault(KavoStoreRead<T> read) {
        if (!read) return tl::unexpected(std::move(read.error()));
        return std::move(*read).value_or(T{});
    }

    // Whether a save that failed after `attempt` tries goes again: another program wrote the file in between.
    static bool triesAgain(const FileError& failure, int attempt);

    // What the program says of such a file: which one and why.
    static std::string problem(const KavoUnreadableStoreFile& unreadable);
};

}  // namespace vorn
