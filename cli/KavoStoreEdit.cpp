#include "cli/KavoStoreEdit.hpp"

#include <fmt/format.h>

#include "cli/KavoStoreReading.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/FolderWriteLock.hpp"

namespace vorn {
namespace {

using Reading = KavoStoreReading;

std::string unsavedMessage(const FileError& failure, const std::string& lead) {
    if (failure.folderLockBusy) {
        // The writer gave up after its wait: whoever holds the folder now is named, as it is likely the same.
        const auto holder = FolderWriteLock::holderOf(failure.path.parent_path());
        return fmt::format("The VornKavo store ({}) is locked by {}; nothing was changed.",
                           failure.path.parent_path().string(), holder.empty() ? "another program" : holder);
    }
    if (failure.changedUnderneath)
        return fmt::format("{}: {} at each of {} tries; nothing was changed.", lead, failure.message,
                           Reading::attemptsBesideOtherWrites);
    return fmt::format("{}: {}; nothing was changed.", lead, failure.message);
}

template <typename T, typename Read, typename Save>
tl::expected<T, KavoStoreEdit::Refusal> edited(KavoPersistenceStore& store, Read read, Save save,
                                               const KavoStoreEdit::Change<T>& change,
                                               const KavoStoreEdit::Saving& saving) {
    for (int attempt = 1;; ++attempt) {
        // A file that cannot be read is never started afresh: the new one would take its place.
        auto value = read();
        if (!value) return tl::unexpected(Reading::problem(value.error()));
        if (auto changed = change(*value); !changed) return tl::unexpected(std::move(changed.error()));
        save(*value);
        const auto saved = store.flush();
        if (saved) return std::move(*value);
        if (saving.unsaved) saving.unsaved();
        if (!Reading::triesAgain(saved.error(), attempt))
            return tl::unexpected(unsavedMessage(saved.error(), saving.failure));
    }
}

}  // namespace

tl::expected<std::vector<KavoServiceInstance>, KavoStoreEdit::Refusal> KavoStoreEdit::services(
    KavoPersistenceStore& store, const Change<std::vector<KavoServiceInstance>>& change, const Saving& saving) {
    return edited<std::vector<KavoServiceInstance>>(
        store, [&] { return Reading::services(store); },
        [&](const std::vector<KavoServiceInstance>& services) { store.saveServices(services); }, change, saving);
}

tl::expected<KavoSettings, KavoStoreEdit::Refusal> KavoStoreEdit::settings(KavoPersistenceStore& store,
                                                                           const Change<KavoSettings>& change,
                                                                           const Saving& saving) {
    return edited<KavoSettings>(
        store, [&] { return Reading::settings(store); },
        [&](const KavoSettings& settings) { store.saveSettings(settings); }, change, saving);
}

}  // namespace vorn
