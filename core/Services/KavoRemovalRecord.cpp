/*
 * Stores each removed service as one small JSON file named after its id, and reads such files back
 * as removals. Writing and reading share one field list, so both sides agree on the form. The
 * object holds only the folder's path, so whatever it remembers is on disk. A reader takes the
 * removals, asks each whether its website data goes beside the current list, and then forgets it.
 */
#include "core/Services/KavoRemovalRecord.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include "core/Services/KavoServiceRemoval.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/PrettyJson.hpp"

namespace vorn {
namespace {

constexpr std::string_view fileExtension = ".json";

// Drives both the writing and the reading, so a field added here takes part in both. A new one
// belongs under optional, since records already on disk lack it.
constexpr auto recordFields = [](auto& removal, auto& fields) {
    fields.required("id", removal.serviceID);
    fields.required("sessionID", removal.sessionID);
    fields.required("name", removal.name);
    fields.optional("sessionDataGoes", removal.sessionDataGoes);
};

// The removal, or why the file names none.
tl::expected<KavoRemovalRecord::Removal, std::string> readRemoval(const std::filesystem::path& file) {
    const auto bytes = readWholeFile(file);
    if (!bytes) return tl::unexpected(bytes.error().message);
    const auto parsed = JsonFields::parse(*bytes);
    if (!parsed) return tl::unexpected(parsed.error().message);
    auto removal = readJsonFields(*parsed, "removal", KavoRemovalRecord::Removal{}, recordFields);
    if (!removal) return tl::unexpected(removal.error().message);
    return std::move(*removal);
}

}  // namespace

KavoServiceInstance KavoRemovalRecord::Removal::service() const {
    KavoServiceInstance service;
    service.id = serviceID;
    service.sessionID = sessionID;
    service.name = name;
    return service;
}

// A recorded false is final, while a recorded true or no value still leaves `listed` to decide.
bool KavoRemovalRecord::Removal::sessionDataGoesBeside(const std::vector<KavoServiceInstance>& listed) const {
    return sessionDataGoes.value_or(true) && KavoServiceRemoval::sessionDataGoes(service(), listed);
}

KavoRemovalRecord::KavoRemovalRecord(const std::filesystem::path& storeDirectory)
    : folder_(storeDirectory / folderName) {}

std::filesystem::path KavoRemovalRecord::fileOf(const VornUUID& serviceID) const {
    return folder_ / (serviceID.toString() + std::string(fileExtension));
}

tl::expected<void, FileError> KavoRemovalRecord::add(const KavoServiceInstance& removed,
                                                     const std::vector<KavoServiceInstance>& listed) const {
    // The folder is made here, on demand; if that fails, nothing is written.
    if (auto folder = ensurePrivateDirectory(folder_); !folder) return folder;
    const Removal removal{removed.id, removed.sessionID, removed.name,
                          KavoServiceRemoval::sessionDataGoes(removed, listed)};
    // Adding the same service again replaces its file, so it has one record at a time.
    return writeFileAtomically(fileOf(removed.id), prettyJSON(writeJsonFields(removal, recordFields)));
}

KavoRemovalRecord::Contents KavoRemovalRecord::read() const {
    Contents contents;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const auto name = entry.path().filename().string();
        // A write in progress is a hidden temporary file beside the one it replaces.
        if (name.starts_with('.') || !name.ends_with(fileExtension)) continue;
        auto removal = readRemoval(entry.path());
        // Forgetting finds a file by its id alone, so a removal read from a copy under another
        // name would come back on each read.
        if (removal && entry.path() != fileOf(removal->serviceID))
            removal = tl::unexpected(std::string("it names another service"));
        if (removal)
            contents.removals.push_back(std::move(*removal));
        else
            contents.unreadable.push_back({entry.path(), std::move(removal.error()), std::nullopt});
    }
    // The folder's order is the file system's; the same record reads the same each time.
    std::sort(contents.removals.begin(), contents.removals.end(),
              [](const Removal& a, const Removal& b) { return a.serviceID < b.serviceID; });
    std::sort(contents.unreadable.begin(), contents.unreadable.end(),
              [](const auto& a, const auto& b) { return a.file < b.file; });
    return contents;
}

void KavoRemovalRecord::forget(const VornUUID& serviceID) const {
    std::error_code ec;
    std::filesystem::remove(fileOf(serviceID), ec);
}

}  // namespace vorn
