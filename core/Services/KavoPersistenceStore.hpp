#pragma once

#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"
#include "core/Services/KavoUnreadableStoreFile.hpp"
#include "kit/Cloud/VornAgentChatMessage.hpp"
#include "kit/System/Clock.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/CoalescingFileWriter.hpp"
#include "kit/Utilities/JsonFields.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

namespace vorn {

class VornAppLogger;

// Reads and writes the store directory that the application and the command-line program share.
// A save copies its value and returns at once; the store's one writer thread replaces the whole
// file atomically (0600) within the coalescing interval, the latest save of a file winning. A
// failed write is logged and leaves the old file. Reads run synchronously and see every save,
// written yet or not. A file that exists but cannot be read is the user's: a read reports it and leaves
// it where it is, unless the reader writes the store (the application), which has it renamed first to
// "<name>.unreadable-<UTC time>" and logged, so no later save can overwrite it.
// Another program may write the services and the settings while this store holds them: a save of either lands only
// over what this store last read or wrote there, or over no file; one that would land over another program's file is
// dropped and logged, and the owner reads that file instead (`takeOutsideChanges` says which).
// A save the disk refuses is dropped in the command line's store; the application's keeps it and tries again
// (`CoalescingFileWriter::RefusedWrites`), and tells of it until it lands (`refusedSaves`).
class KavoPersistenceStore {
public:
    // What a read does with a file that is there but cannot be read.
    enum class IfUnreadable { leave, keepAside };

    // Gathers a burst of clicks or page notifications into one write; a crash loses at most this.
    static constexpr std::chrono::milliseconds defaultCoalescingInterval{250};
    // Pages post notifications all day long; the feed is their history, so it is written at most
    // once in this time and a crash loses at most its last few seconds.
    static constexpr std::chrono::milliseconds feedCoalescingInterval{5000};

    static constexpr std::string_view servicesFileName = "services.json";
    static constexpr std::string_view settingsFileName = "settings.json";
    static constexpr std::string_view feedFileName = "notification-feed.json";
    static constexpr std::string_view aiChatHistoryFileName = "ai-chat-history.json";

    // The store directory: $XDG_DATA_HOME/Quillmere/VornKavo. Nothing is created.
    static std::filesystem::path defaultBaseDirectory();

    // Touches no file. The clock stamps kept-aside files, backups and imported services; the
    // logger hears of failed writes. Both outlive the store; without them, the system clock and
    // the application's shared logger.
    explicit KavoPersistenceStore(std::filesystem::path baseDirectory);
    KavoPersistenceStore(std::filesystem::path baseDirectory, const Clock& clock, VornAppLogger& logger,
                         std::chrono::milliseconds coalescingInterval = defaultCoalescingInterval,
                         CoalescingFileWriter::RefusedWrites refusedWrites = CoalescingFileWriter::RefusedWrites::drop);
    // Writes every save still waiting.
    ~KavoPersistenceStore();

    const std::filesystem::path& baseDirectory() const { return baseDirectory_; }
    std::filesystem::path servicesFile() const { return baseDirectory_ / servicesFileName; }
    std::filesystem::path settingsFile() const { return baseDirectory_ / settingsFileName; }
    std::filesystem::path feedFile() const { return baseDirectory_ / feedFileName; }
    std::filesystem::path aiChatHistoryFile() const { return baseDirectory_ / aiChatHistoryFileName; }
    // Each file above.
    std::vector<std::filesystem::path> files() const;

    // Each the file's value, nothing when there is no file, or the file that could not be read and why.
    KavoStoreRead<std::vector<KavoServiceInstance>> readServices(IfUnreadable ifUnreadable = IfUnreadable::leave);
    KavoStoreRead<KavoSettings> readSettings(IfUnreadable ifUnreadable = IfUnreadable::leave);
    KavoStoreRead<std::vector<KavoNotificationItem>> readNotificationFeed(
        IfUnreadable ifUnreadable = IfUnreadable::leave);  // newest first, as saved

    // The application's loaders never fail: the empty list or the default settings stand in for a missing
    // file and for one that cannot be read, which is kept aside.
    std::vector<KavoServiceInstance> loadServices();
    KavoSettings loadSettings();
    std::vector<KavoNotificationItem> loadNotificationFeed();  // newest first, as saved
    std::vector<VornAgentChatMessage> loadAIChatHistory();     // oldest first
    // The files kept aside since the last call, oldest first, for the application to tell of them.
    std::vector<KavoUnreadableStoreFile> takeKeptAsideFiles();
    // Called after a file was kept aside, on the thread that read it; none when empty.
    void setKeptAsideListener(std::function<void()> listener);
    // Moves another file of the store that cannot be read aside, as a read does, for it to be told of.
    void keepAside(KavoUnreadableStoreFile unreadable);

    void saveServices(const std::vector<KavoServiceInstance>& services);
    void saveSettings(const KavoSettings& settings);
    void saveNotificationFeed(const std::vector<KavoNotificationItem>& feed);
    // Keeps the last max(1, maxMessages) messages.
    void saveAIChatHistory(const std::vector<VornAgentChatMessage>& messages, int maxMessages);
    // Removes the chat history file; a missing file is no error and nothing is reported.
    void clearAIChatHistory();

    // Writes every earlier save now and waits until it is on disk: at shut-down, before telling
    // other programs of a change, and in tests. The first write that failed since the previous
    // flush (already logged), if any.
    tl::expected<void, FileError> flush();
    // Starts writing every earlier save now, without waiting: at quit, while the rest of the
    // shut-down goes on until its flush.
    void writeNow();
    // What other programs did to the store's files: each missing one is written again, as this store last read,
    // wrote or was asked to save it; this store's unwritten saves of a services or settings file another program
    // changed are dropped, for the owner to read that file; saves the disk refused are tried again. Which files
    // changed, whose saves were dropped for another program's, and which are missing with nothing of this store's
    // to write there. Never waits for a write under way.
    using OutsideChanges = CoalescingFileWriter::OutsideChanges;
    OutsideChanges takeOutsideChanges();
    // The saves the disk refused that wait to be tried again, one per file.
    std::vector<CoalescingFileWriter::Refused> refusedSaves() const;
    // Called whenever `refusedSaves` changed, on the writer's thread; none when empty.
    void setRefusedSavesListener(std::function<void()> listener);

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
    KavoStoreRead<T> read(const std::filesystem::path& file, IfUnreadable ifUnreadable, Reader&& reader);
    template <typename Value, typename Encoder>
    void save(const std::filesystem::path& file, Value value, Encoder encode,
              std::optional<std::chrono::milliseconds> delay = std::nullopt);
    // Sets where the file went, when it could be moved.
    void moveAside(KavoUnreadableStoreFile& unreadable);
    void logFailedWrite(const std::filesystem::path& file, const FileError& error);

    const std::filesystem::path baseDirectory_;
    const Clock& clock_;
    VornAppLogger& logger_;
    const std::chrono::milliseconds feedDelay_;
    // Reads run one at a time, so two never keep the same file aside.
    std::mutex loadMutex_;
    std::vector<KavoUnreadableStoreFile> keptAside_;
    std::function<void()> keptAsideListener_;
    // Last: it writes what is waiting before anything it reports to goes.
    CoalescingFileWriter writer_;
};

}  // namespace vorn
