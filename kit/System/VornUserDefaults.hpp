#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {

// An app's small preferences: one JSON object of key to value in
// $XDG_CONFIG_HOME/Quillmere/<app>.json, private to the user. Reads see changes made by other
// processes (the file is re-read when it changed on disk). Safe to use from any thread.
class VornUserDefaults {
public:
    explicit VornUserDefaults(std::filesystem::path file);
    VornUserDefaults(const VornUserDefaults&) = delete;
    VornUserDefaults& operator=(const VornUserDefaults&) = delete;

    // VornKavo's preferences, both programs' (the path follows the environment at each call).
    static VornUserDefaults& standard();
    static VornUserDefaults& forApplication(std::string_view appName);

    std::optional<nlohmann::json> value(std::string_view key) const;
    // Only a JSON string counts; any other type reads as absent.
    std::optional<std::string> string(std::string_view key) const;

    // A damaged file is kept beside as <file>.damaged before the fresh one replaces it.
    tl::expected<void, FileError> set(std::string_view key, nlohmann::json value);
    tl::expected<void, FileError> remove(std::string_view key);

    const std::filesystem::path& file() const { return file_; }

private:
    struct Stamp {
        bool exists = false;
        long long modifiedNanoseconds = 0;
        long long size = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp currentStamp() const;
    // Brings the cache in line with the file; false when the file exists but is not a JSON object.
    bool refreshLocked() const;
    tl::expected<void, FileError> writeLocked(const nlohmann::json& values);

    const std::filesystem::path file_;
    mutable std::mutex lock_;
    mutable nlohmann::json values_ = nlohmann::json::object();
    mutable std::optional<Stamp> loadedStamp_;
};

}  // namespace vorn
