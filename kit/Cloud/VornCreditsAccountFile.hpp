#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class VornAppLogger;

// The account file shared by the maker's apps: one JSON object of strings, holding among other
// apps' entries the bearer token of each gateway. A second (legacy) file of a sibling product is
// read when the first holds no token, and written and cleared with it. Safe from any thread;
// every operation reads the files afresh, so another app's change counts at once.
class VornCreditsAccountFile {
public:
    static constexpr const char* fileName = "account.json";
    static constexpr const char* legacyFolderName = "com.quillrank.quillrank";

    struct Locations {
        std::filesystem::path primary;
        std::optional<std::filesystem::path> legacy;
        bool operator==(const Locations&) const = default;
    };

    // The given folders; without one, $QUILLMERE_ACCOUNT_DIR (when set at all), else
    // $QUILLRANK_ACCOUNT_DIR, when not blank (then without a legacy file); else the maker's
    // support folder with the legacy folder beside it.
    static Locations resolveLocations(const std::optional<std::filesystem::path>& accountDirectory,
                                      const std::optional<std::filesystem::path>& legacyDirectory);

    // Failures of a write (and files kept aside) are logged to `logger` when one is given.
    VornCreditsAccountFile(Locations locations, VornAppLogger* logger);

    const Locations& locations() const { return locations_; }

    // The trimmed value under `key` of the first file that holds a non-blank one.
    std::optional<std::string> value(const std::string& key) const;
    // Sets `key` in each file, keeping every other entry; a file that cannot be read is kept
    // aside first, so the other apps' entries it may hold are not lost.
    void set(const std::string& key, const std::string& value);
    // Removes `key` from each file that holds it; a file that cannot be read is left alone.
    void remove(const std::string& key);

private:
    using Map = std::map<std::string, std::string>;
    enum class ReadState { missing, unreadable, read };
    struct ReadResult {
        ReadState state = ReadState::missing;
        Map map;
        std::string reason;
    };

    // The primary file, then the legacy one when there is one.
    std::vector<std::filesystem::path> files() const;
    static ReadResult read(const std::filesystem::path& file);
    void persistPrivateMap(const Map& map, const std::filesystem::path& file) const;
    void log(const std::string& message) const;

    const Locations locations_;
    VornAppLogger* const logger_;
    // One operation at a time within this program; other programs rely on atomic replacement.
    mutable std::mutex lock_;
};

}  // namespace vorn
