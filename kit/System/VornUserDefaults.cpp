/*
 * Keeps a JSON object on disk and a cached copy in step. Each read or change takes lock_, compares
 * the file's stamp with the one last loaded, and parses again only when they differ. A change is
 * made on a copy of the cache and the whole object is written; the cache then catches up by
 * reading the file at the next access.
 */
#include "kit/System/VornUserDefaults.hpp"

#include <sys/stat.h>

#include <map>
#include <memory>

#include "kit/System/VornSupportFolders.hpp"

namespace vorn {

VornUserDefaults::VornUserDefaults(std::filesystem::path file) : file_(std::move(file)) {}

VornUserDefaults& VornUserDefaults::standard() { return forApplication("VornKavo"); }

VornUserDefaults& VornUserDefaults::forApplication(std::string_view appName) {
    static std::mutex registryLock;
    // Never freed, so the references handed out stay valid even while static objects are
    // destroyed. Keyed by path, so a changed XDG setting gets an instance of its own.
    static auto* registry = new std::map<std::filesystem::path, std::unique_ptr<VornUserDefaults>>();
    const auto file = VornSupportFolders::makerConfigDirectory() / (std::string(appName) + ".json");
    std::lock_guard guard(registryLock);
    auto& slot = (*registry)[file];
    if (!slot) slot = std::make_unique<VornUserDefaults>(file);
    return *slot;
}

VornUserDefaults::Stamp VornUserDefaults::currentStamp() const {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) return {};
    // The inode tells a replaced file from the old one even when size and time happen to match.
    return {true, static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_size), static_cast<unsigned long long>(st.st_ino)};
}

bool VornUserDefaults::refreshLocked() const {
    // Taken before the read: if the file changes in between, this older stamp no longer matches
    // and the next access reads again.
    const Stamp stamp = currentStamp();
    // An unchanged damaged file is reported again without parsing, since its cached value is null.
    if (loadedStamp_ && *loadedStamp_ == stamp) return values_.is_object();
    loadedStamp_ = stamp;
    values_ = nlohmann::json::object();
    if (!stamp.exists) return true;
    const auto text = readWholeFile(file_);
    if (!text) return true;  // unreadable now: nothing to lose by writing
    // With exceptions off, malformed text gives a discarded value; that and valid JSON of another
    // type, such as [1], both fail the object test.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
        values_ = nlohmann::json();  // marks the file as damaged
        return false;
    }
    values_ = std::move(parsed);
    return true;
}

std::optional<nlohmann::json> VornUserDefaults::value(std::string_view key) const {
    std::lock_guard guard(lock_);
    if (!refreshLocked()) return std::nullopt;
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

std::optional<std::string> VornUserDefaults::string(std::string_view key) const {
    auto found = value(key);
    if (!found || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

tl::expected<void, FileError> VornUserDefaults::writeLocked(const nlohmann::json& values) {
    if (auto made = ensurePrivateDirectory(file_.parent_path()); !made) return made;
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
    auto written =
        writeFileAtomically(file_, values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    // Forgotten after a failed write too, so the next access goes by what the file holds.
    loadedStamp_.reset();
    return written;
}

tl::expected<void, FileError> VornUserDefaults::set(std::string_view key, nlohmann::json value) {
    std::lock_guard guard(lock_);
    if (!refreshLocked()) {
        const auto aside = file_.string() + ".damaged";
        // If the move fails nothing is written, and the damaged file stays where it is.
        if (::rename(file_.c_str(), aside.c_str()) != 0)
            return tl::unexpected(FileError{file_, errno, "cannot move the damaged " + file_.string() + " aside"});
        values_ = nlohmann::json::object();
    }
    // A copy, so a failed write leaves the cache without the new value.
    auto values = values_;
    values[std::string(key)] = std::move(value);
    return writeLocked(values);
}

tl::expected<void, FileError> VornUserDefaults::remove(std::string_view key) {
    std::lock_guard guard(lock_);
    // An absent key counts as success and writes nothing. A damaged file is left in place here;
    // only set moves it aside.
    if (!refreshLocked() || !values_.contains(key)) return {};
    auto values = values_;
    values.erase(std::string(key));
    return writeLocked(values);
}

}  // namespace vorn
