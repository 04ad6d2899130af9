#pragma once

#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "kit/Cloud/VornAgentChatMessage.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

namespace vorn {

// Reads and writes the store directory that the application and the command-line program share.
// Nothing is cached: every load reads the file, every save replaces the whole file atomically
// (0600). Loaders never fail; a file that exists but cannot be read is first renamed to
// "<name>.unreadable-<UTC time>" and logged, so no later save can overwrite the user's data.
class KavoPersistenceStore {
public:
    static constexpr std::string_view servicesFileName = "services.json";
    static constexpr std::string_view settingsFileName = "settings.json";
    static constexpr std::string_view feedFileName = "notification-feed.json";
    static constexpr std::string_view aiChatHistoryFileName = "ai-chat-history.json";

    // The store directory: $XDG_DATA_HOME/Quillmere/VornKavo. Nothing is created.
    static std::filesystem::path defaultBaseDirectory();

    // Touches no file.
    explicit KavoPersistenceStore(std::filesystem::path baseDirectory);

    const std::filesystem::path& baseDirectory() const { return baseDirectory_; }
    std::filesystem::path servicesFile() const { return baseDirectory_ / servicesFileName; }
    std::filesystem::path settingsFile() const { return baseDirectory_ / settingsFileName; }
    std::filesystem::path feedFile() const { return baseDirectory_ / feedFileName; }
    std::filesystem::path aiChatHistoryFile() const { return baseDirectory_ / aiChatHistoryFileName; }

    std::vector<KavoServiceInstance> loadServices();
    KavoSettings loadSettings();
    std::vector<KavoNotificationItem> loadNotificationFeed();  // newest first, as saved
    std::vector<VornAgentChatMessage> loadAIChatHistory();     // oldest first

    tl::expected<void, FileError> saveServices(const std::vector<KavoServiceInstance>& services);
    tl::expected<void, FileError> saveSettings(const KavoSettings& settings);
    tl::expected<void, FileError> saveNotificationFeed(const std::vector<KavoNotificationItem>& feed);
    // Keeps the last max(1, maxMessages) messages.
    tl::expected<void, FileError> saveAIChatHistory(const std::vector<VornAgentChatMessage>& messages, int maxMessages);
    // Removes the chat history file; a missing file is no error and nothing is reported.
    void clearAIChatHistory();

    // A service list backup: its JSON form is {"exportedAt", "schemaVersion", "services"}.
    struct ServiceBackupEnvelope {
        std::int64_t schemaVersion = 1;  // not checked when read
        std::chrono::system_clock::time_point exportedAt{};
        std::vector<KavoServiceInstance> services;

        static JsonResult<ServiceBackupEnvelope> fromJSON(const nlohmann::json& object);
        nlohmann::json toJSON() const;
    };

    // The bytes of a backup of `services`, exported now; nothing is written to disk.
    std::string encodeServicesBackup(const std::vector<KavoServiceInstance>& services);
    // New records (fresh id, session and creation time, sanitised address) from an envelope or a
    // bare list; services whose address sanitising refuses are dropped. Fails when the bytes are
    // neither form, with the bare list's error.
    JsonResult<std::vector<KavoServiceInstance>> decodeServicesBackup(std::string_view bytes);

private:
    template <typename T, typename Reader>
    T load(const std::filesystem::path& file, T fallback, Reader&& read);
    tl::expected<void, FileError> write(const std::filesystem::path& file, const nlohmann::json& value);
    void keepAside(const std::filesystem::path& file, const std::string& reason);

    const std::filesystem::path baseDirectory_;
    // Operations of one store run one at a time, as on a serial queue.
    std::mutex mutex_;
};

}  // namespace vorn
