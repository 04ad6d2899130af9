/*
 * Keeps string entries in one or two JSON files on disk, looking them up in order and writing
 * changes to both. Each public operation on the entries takes the lock, reads a file into a map,
 * changes the map and replaces the file as a whole. Reading tells a missing file from an
 * unreadable one, because a missing file may simply be created while an unreadable one may hold
 * entries that must not be overwritten. Failed writes are logged and not reported to the caller.
 */
#include "kit/Cloud/VornCreditsAccountFile.hpp"

#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/JsonFields.hpp"
#include "kit/Utilities/PrettyJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace vorn {
namespace {

constexpr std::string_view logCategory = "credits";

}  // namespace

VornCreditsAccountFile::Locations VornCreditsAccountFile::resolveLocations(
    const std::optional<std::filesystem::path>& accountDirectory,
    const std::optional<std::filesystem::path>& legacyDirectory) {
    if (accountDirectory) {
        Locations locations{*accountDirectory / fileName, std::nullopt};
        if (legacyDirectory) locations.legacy = *legacyDirectory / fileName;
        return locations;
    }
    // A set but blank QUILLMERE_ACCOUNT_DIR does not fall through to the sibling's variable.
    const char* chosen = std::getenv("QUILLMERE_ACCOUNT_DIR");
    // Only an unset first variable leads to the second. When the first is set to blanks, the
    // second is not consulted and the support folders are used.
    if (!chosen) chosen = std::getenv("QUILLRANK_ACCOUNT_DIR");
    if (chosen && !UnicodeText::trimmed(chosen).empty())
        return Locations{std::filesystem::path(chosen) / fileName, std::nullopt};
    return Locations{VornSupportFolders::makerSupportDirectory() / fileName,
                     VornSupportFolders::userDataDirectory() / legacyFolderName / fileName};
}

VornCreditsAccountFile::VornCreditsAccountFile(Locations locations, VornAppLogger* logger)
    : locations_(std::move(locations)), logger_(logger) {}

// The map is filled only in the `read` state; in the other two it is empty, which lets value()
// search it without looking at the state.
VornCreditsAccountFile::ReadResult VornCreditsAccountFile::read(const std::filesystem::path& file) {
    auto bytes = readWholeFile(file);
    if (!bytes) {
        // A file that does not exist yet is an ordinary case and gives the default result,
        // `missing`.
        if (bytes.error().code == ENOENT) return {};
        return {ReadState::unreadable, {}, bytes.error().message};
    }
    auto parsed = JsonFields::parse(*bytes);
    if (!parsed) return {ReadState::unreadable, {}, parsed.error().message};
    if (!parsed->is_object()) return {ReadState::unreadable, {}, "not a JSON object"};
    ReadResult result{ReadState::read, {}, {}};
    for (const auto& [key, value] : parsed->items()) {
        const auto* text = value.get_ptr<const std::string*>();
        // One value of another type makes the whole file unreadable. The map holds strings only,
        // so rewriting the file from it would drop that entry.
        if (!text) return {ReadState::unreadable, {}, "the value of \"" + key + "\" is not a string"};
        result.map.emplace(key, *text);
    }
    return result;
}

// The order matters to value(), where the first usable entry wins.
std::vector<std::filesystem::path> VornCreditsAccountFile::files() const {
    std::vector<std::filesystem::path> files{locations_.primary};
    if (locations_.legacy) files.push_back(*locations_.legacy);
    return files;
}

std::optional<std::string> VornCreditsAccountFile::value(const std::string& key) const {
    std::lock_guard guard(lock_);
    for (const auto& file : files()) {
        const auto result = read(file);
        const auto found = result.map.find(key);
        // An unreadable or missing primary file ends up here too, so the legacy file still gets
        // its turn.
        if (found == result.map.end()) continue;
        const auto trimmed = UnicodeText::trimmed(found->second);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::nullopt;
}

void VornCreditsAccountFile::set(const std::string& key, const std::string& value) {
    std::lock_guard guard(lock_);
    for (const auto& file : files()) {
        auto result = read(file);
        if (result.state == ReadState::unreadable) {
            const auto aside = keepUnreadableFileAside(file, std::chrono::system_clock::now());
            // Moving on requires that the old file was kept, because the write below replaces it
            // with a map holding only the new entry.
            if (!aside) {
                log(file.filename().string() + " could not be read (" + result.reason +
                    ") nor kept aside; it is left as it is");
                // Only this file is skipped; the other one still gets the value.
                continue;
            }
            log(file.filename().string() + " could not be read (" + result.reason + "); kept as " +
                aside->filename().string() + " and started afresh");
        }
        result.map[key] = value;
        persistPrivateMap(result.map, file);
    }
}

void VornCreditsAccountFile::remove(const std::string& key) {
    std::lock_guard guard(lock_);
    for (const auto& file : files()) {
        auto result = read(file);
        // Without an entry to erase nothing is written, so removing a key never creates a file.
        if (result.state != ReadState::read || result.map.erase(key) == 0) continue;
        persistPrivateMap(result.map, file);
    }
}

// Called with the lock held, which is not recursive, so neither this nor the other private helpers
// may take it.
void VornCreditsAccountFile::persistPrivateMap(const Map& map, const std::filesystem::path& file) const {
    const auto folder = file.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        log("the account folder " + folder.string() + " could not be created: " + error.message());
        return;
    }
    ::chmod(folder.c_str(), 0700);
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : map) object[key] = value;
    // Mode 0600 lets only the owner read the tokens, and the folder is closed to others with 0700
    // before the file is written.
    if (auto written = writeFileAtomically(file, prettyJSON(object), 0600); !written)
        log("the account file could not be written: " + written.error().message);
}

void VornCreditsAccountFile::log(const std::string& message) const {
    if (logger_) logger_->warn(message, logCategory);
}

}  // namespace vorn
