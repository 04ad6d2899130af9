#include "cli/KavoStoreReading.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoPersistenceStore.hpp"

namespace vorn {
namespace {

template <typename T, typename Read>
tl::expected<T, KavoUnreadableStoreFile> heldOrDefault(KavoPersistenceStore& store, const std::filesystem::path& file,
                                                       Read read) {
    const auto giveUp = std::chrono::steady_clock::now() + KavoStoreReading::applicationCopyWait;
    for (;;) {
        auto stored = read();
        if (!stored) return tl::unexpected(std::move(stored.error()));
        if (*stored) return std::move(**stored);
        if (!KavoApplicationStoreLock::isHeld(store.baseDirectory())) return T{};
        // The application cannot write it back into a folder nobody may write: waiting would change nothing.
        if (::access(store.baseDirectory().c_str(), W_OK) != 0)
            return tl::unexpected(KavoUnreadableStoreFile{
                file, "it is missing, and the store's folder cannot be written: " + std::string(std::strerror(errno)),
                std::nullopt});
        if (std::chrono::steady_clock::now() >= giveUp)
            return tl::unexpected(
                KavoUnreadableStoreFile{file, "the running application has not written it yet", std::nullopt});
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

}  // namespace

tl::expected<std::vector<KavoServiceInstance>, KavoUnreadableStoreFile> KavoStoreReading::services(
    KavoPersistenceStore& store) {
    return heldOrDefault<std::vector<KavoServiceInstance>>(store, store.servicesFile(),
                                                           [&] { return store.readServices(); });
}

tl::expected<KavoSettings, KavoUnreadableStoreFile> KavoStoreReading::settings(KavoPersistenceStore& store) {
    return heldOrDefault<KavoSettings>(store, store.settingsFile(), [&] { return store.readSettings(); });
}

bool KavoStoreReading::triesAgain(const FileError& failure, int attempt) {
    return failure.changedUnderneath && attempt < attemptsBesideOtherWrites;
}

std::string KavoStoreReading::problem(const KavoUnreadableStoreFile& unreadable) {
    return "Cannot read " + unreadable.file.string() + " (" + unreadable.reason + "); nothing was changed.";
}

}  // namespace vorn
