/*
 * Keeps the services, the settings, the notification feed and the chat history as JSON files in
 * one directory. Saves hand a copy and an encoder to the coalescing writer, which does the
 * writing. Reads go through the same writer, so a save still waiting is seen by the next read. A
 * file that cannot be read is kept aside when the caller asks for it, noted in keptAside_ and
 * announced to the listener. Backups are text built and read here without touching these files.
 * loadMutex_ covers the reads and the list of kept files.
 */
#include "core/Services/KavoPersistenceStore.hpp"

#include "core/Services/KavoURLPolicy.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/JsonRecordFields.hpp"
#include "kit/Utilities/PrettyJson.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorn {
namespace {

constexpr std::string_view logCategory = "storage";

JsonResult<std::vector<KavoServiceInstance>> readServiceList(const nlohmann::json& array, const std::string& where) {
    return JsonFields::readList<KavoServiceInstance>(array, where, [](const nlohmann::json& v, std::string at) {
        return KavoServiceInstance::fromJSON(v, std::move(at));
    });
}

JsonResult<std::vector<KavoNotificationItem>> readFeed(const nlohmann::json& array) {
    return JsonFields::readList<KavoNotificationItem>(array, "feed", [](const nlohmann::json& v, std::string at) {
        return KavoNotificationItem::fromJSON(v, std::move(at));
    });
}

JsonResult<std::vector<VornAgentChatMessage>> readChatHistory(const nlohmann::json& array) {
    return JsonFields::readList<VornAgentChatMessage>(array, "messages", [](const nlohmann::json& v, std::string at) {
        return VornAgentChatMessage::fromJSON(v, std::move(at));
    });
}

// Fills a real array before wrapping it, so an empty list is written as [] and not as null.
template <typename Record>
nlohmann::json jsonArray(const std::vector<Record>& records) {
    nlohmann::json::array_t array;
    array.reserve(records.size());
    for (const auto& record : records) array.push_back(record.toJSON());
    return nlohmann::json(std::move(array));
}

// Built on first use and kept until the program ends, so a store made with the short constructor
// can go on referring to it.
const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

// An absent file and an unreadable one both end as an empty T. The reason is dropped here, but a
// file kept aside stays listed in keptAside_.
template <typename T>
T valueOrDefault(KavoStoreRead<T> read) {
    return read && *read ? std::move(**read) : T{};
}

// One field list for both directions: fromJSON() reads with it and toJSON() writes with it, so a
// field added here enters both. The envelope parameter binds to a const object when writing.
constexpr auto recordFields = [](auto& envelope, auto& fields) {
    fields.required("schemaVersion", envelope.schemaVersion);
    fields.required("exportedAt", envelope.exportedAt);
    fields.required("services", envelope.services);
};

}  // namespace

std::filesystem::path KavoPersistenceStore::defaultBaseDirectory() {
    return VornSupportFolders::applicationSupportDirectory("VornKavo");
}

KavoPersistenceStore::KavoPersistenceStore(std::filesystem::path baseDirectory)
    : KavoPersistenceStore(std::move(baseDirectory), systemClock(), VornAppLogger::shared("VornKavo")) {}

// The feed waits the longer of the two intervals, so a short coalescingInterval speeds up the
// other saves but not the feed. Failed writes come back through the callback into
// logFailedWrite().
KavoPersistenceStore::KavoPersistenceStore(std::filesystem::path baseDirectory, const Clock& clock,
                                           VornAppLogger& logger, std::chrono::milliseconds coalescingInterval,
                                           CoalescingFileWriter::RefusedWrites refusedWrites)
    : baseDirectory_(std::move(baseDirectory)),
      clock_(clock),
      logger_(logger),
      feedDelay_(std::max(coalescingInterval, feedCoalescingInterval)),
      writer_(
          coalescingInterval,
          [this](const std::filesystem::path& file, const FileError& error) { logFailedWrite(file, error); },
          refusedWrites) {
    // The feed and the chat history are the application's alone while it runs; the services and the settings
    // are what the command line, a hand edit or a sync tool change beside it.
    writer_.keepOthersWrites(servicesFile());
    writer_.keepOthersWrites(settingsFile());
}

KavoPersistenceStore::~KavoPersistenceStore() = default;

// Has three outcomes: a value, an empty optional when there is no file, and an error when the
// bytes cannot be read or parsed. Callers can thus tell a first start from damaged data. The
// reader turns parsed JSON into T.
template <typename T, typename Reader>
KavoStoreRead<T> KavoPersistenceStore::read(const std::filesystem::path& file, IfUnreadable ifUnreadable,
                                            Reader&& reader) {
    std::unique_lock lock(loadMutex_);
    std::optional<T> value;
    std::string reason;
    // Leaves the record in value or the cause in reason; the result tells the writer whether the
    // bytes were readable.
    const auto parse = [&](const std::string& bytes) {
        auto parsed = JsonFields::parse(bytes);
        if (!parsed) {
            reason = parsed.error().message;
            return false;
        }
        auto read = reader(*parsed);
        if (!read) {
            reason = read.error().message;
            return false;
        }
        value = std::move(*read);
        return true;
    };
    // A save not written yet is what the file is about to hold; it is never kept aside. The writer notes what the
    // disk held, which its next save of the file is checked against.
    const auto seen = writer_.read(file, parse);
    if (!seen.bytes) reason = seen.bytes.error().message;
    // No file there, not even where a folder of its path should be: nothing the user could lose.
    else if (!*seen.bytes)
        return KavoStoreRead<T>(std::optional<T>());
    else if (seen.pending)
        parse(**seen.bytes);
    if (value) return KavoStoreRead<T>(std::move(value));
    KavoUnreadableStoreFile unreadable{file, std::move(reason), std::nullopt};
    if (!seen.pending && ifUnreadable == IfUnreadable::keepAside) {
        moveAside(unreadable);
        if (unreadable.keptAs) {
            // The lock is released before the listener runs: a listener that calls
            // takeKeptAsideFiles() needs loadMutex_ itself.
            lock.unlock();
            if (keptAsideListener_) keptAsideListener_();
        }
    }
    return tl::unexpected(std::move(unreadable));
}

// The copied value and encode travel inside the closure, so serialising happens when the writer
// calls it and not in this call. Without a delay the writer's own interval applies.
template <typename Value, typename Encoder>
void KavoPersistenceStore::save(const std::filesystem::path& file, Value value, Encoder encode,
                                std::optional<std::chrono::milliseconds> delay) {
    // The writer encodes from this copy, never from the caller's state.
    CoalescingFileWriter::Content content = [value = std::move(value), encode] { return prettyJSON(encode(value)); };
    if (delay)
        writer_.replace(file, std::move(content), *delay);
    else
        writer_.replace(file, std::move(content));
}

// Both callers hold loadMutex_, which guards keptAside_. On failure keptAs stays empty, which
// tells them not to call the listener.
void KavoPersistenceStore::moveAside(KavoUnreadableStoreFile& unreadable) {
    const auto name = unreadable.file.filename().string();
    const auto aside = keepUnreadableFileAside(unreadable.file, clock_.now());
    if (!aside) {
        logger_.warn(name + " could not be read (" + unreadable.reason +
                         ") nor kept aside: " + std::strerror(aside.error().code),
                     logCategory);
        return;
    }
    unreadable.keptAs = *aside;
    keptAside_.push_back(unreadable);
    logger_.warn(name + " could not be read (" + unreadable.reason + "); kept as " + aside->filename().string(),
                 logCategory);
}

// Serves a caller that holds a failed read's result and decides afterwards to keep the file. The
// inner block releases the mutex before the listener runs.
void KavoPersistenceStore::keepAside(KavoUnreadableStoreFile unreadable) {
    {
        std::lock_guard lock(loadMutex_);
        moveAside(unreadable);
        if (!unreadable.keptAs) return;
    }
    if (keptAsideListener_) keptAsideListener_();
}

void KavoPersistenceStore::setKeptAsideListener(std::function<void()> listener) {
    keptAsideListener_ = std::move(listener);
}

void KavoPersistenceStore::logFailedWrite(const std::filesystem::path& file, const FileError& error) {
    const auto what = file == servicesFile()        ? "services"
                      : file == settingsFile()      ? "settings"
                      : file == feedFile()          ? "notification feed"
                      : file == aiChatHistoryFile() ? "AI chat history"
                                                    : file.filename().string();
    // A write refused because the file changed on disk is only a warning, as that other content
    // stays; the remaining failures are errors.
    if (error.changedUnderneath)
        logger_.warn(std::string("Did not save ") + what + ": " + error.message + ", whose change is kept",
                     logCategory);
    else
        logger_.error("Failed to save " + what + ": " + error.message, logCategory);
}

KavoStoreRead<std::vector<KavoServiceInstance>> KavoPersistenceStore::readServices(IfUnreadable ifUnreadable) {
    return read<std::vector<KavoServiceInstance>>(
        servicesFile(), ifUnreadable, [](const nlohmann::json& j) { return readServiceList(j, "services"); });
}

KavoStoreRead<KavoSettings> KavoPersistenceStore::readSettings(IfUnreadable ifUnreadable) {
    return read<KavoSettings>(settingsFile(), ifUnreadable,
                              [](const nlohmann::json& j) { return KavoSettings::fromJSON(j); });
}

KavoStoreRead<std::vector<KavoNotificationItem>> KavoPersistenceStore::readNotificationFeed(IfUnreadable ifUnreadable) {
    return read<std::vector<KavoNotificationItem>>(feedFile(), ifUnreadable, readFeed);
}

// Asks for an unreadable file to be kept aside, because the empty list returned for it may be
// saved over the original next.
std::vector<KavoServiceInstance> KavoPersistenceStore::loadServices() {
    return valueOrDefault(readServices(IfUnreadable::keepAside));
}

KavoSettings KavoPersistenceStore::loadSettings() { return valueOrDefault(readSettings(IfUnreadable::keepAside)); }

std::vector<KavoNotificationItem> KavoPersistenceStore::loadNotificationFeed() {
    return valueOrDefault(readNotificationFeed(IfUnreadable::keepAside));
}

std::vector<VornAgentChatMessage> KavoPersistenceStore::loadAIChatHistory() {
    return valueOrDefault(
        read<std::vector<VornAgentChatMessage>>(aiChatHistoryFile(), IfUnreadable::keepAside, readChatHistory));
}

// Emptied in the same locked step, so each kept file is handed out once.
std::vector<KavoUnreadableStoreFile> KavoPersistenceStore::takeKeptAsideFiles() {
    std::lock_guard lock(loadMutex_);
    return std::exchange(keptAside_, {});
}

void KavoPersistenceStore::saveServices(const std::vector<KavoServiceInstance>& services) {
    save(servicesFile(), services, [](const auto& list) { return jsonArray(list); });
}

void KavoPersistenceStore::saveSettings(const KavoSettings& settings) {
    save(settingsFile(), settings, [](const KavoSettings& s) { return s.toJSON(); });
}

void KavoPersistenceStore::saveNotificationFeed(const std::vector<KavoNotificationItem>& feed) {
    save(
        feedFile(), feed, [](const auto& list) { return jsonArray(list); }, feedDelay_);
}

// Keeps the end of the list: of 250 messages with a limit of 200 the first 50 go. A limit of 0 or
// less counts as 1, and an empty history stays empty.
void KavoPersistenceStore::saveAIChatHistory(const std::vector<VornAgentChatMessage>& messages, int maxMessages) {
    auto keep = std::min(messages.size(), static_cast<std::size_t>(std::max(1, maxMessages)));
    std::vector<VornAgentChatMessage> last(messages.end() - static_cast<std::ptrdiff_t>(keep), messages.end());
    save(aiChatHistoryFile(), std::move(last), [](const auto& list) { return jsonArray(list); });
}

void KavoPersistenceStore::clearAIChatHistory() { writer_.remove(aiChatHistoryFile()); }

tl::expected<void, FileError> KavoPersistenceStore::flush() { return writer_.flush(); }

void KavoPersistenceStore::writeNow() { writer_.writeNow(); }

// takeOutsideChanges() asks the writer about exactly these, so a file added to the store must be
// listed here to be noticed.
std::vector<std::filesystem::path> KavoPersistenceStore::files() const {
    return {servicesFile(), settingsFile(), feedFile(), aiChatHistoryFile()};
}

KavoPersistenceStore::OutsideChanges KavoPersistenceStore::takeOutsideChanges() {
    return writer_.takeOutsideChanges(files());
}

std::vector<CoalescingFileWriter::Refused> KavoPersistenceStore::refusedSaves() const {
    return writer_.refusedChanges();
}

void KavoPersistenceStore::setRefusedSavesListener(std::function<void()> listener) {
    writer_.setRefusedListener(std::move(listener));
}

JsonResult<KavoPersistenceStore::ServiceBackupEnvelope> KavoPersistenceStore::ServiceBackupEnvelope::fromJSON(
    const nlohmann::json& object) {
    return readJsonFields(object, "backup", ServiceBackupEnvelope{}, recordFields);
}

nlohmann::json KavoPersistenceStore::ServiceBackupEnvelope::toJSON() const {
    return writeJsonFields(*this, recordFields);
}

// The text holds an object with schemaVersion 1, the current time and the services, not the bare
// array saved in the services file.
std::string KavoPersistenceStore::encodeServicesBackup(const std::vector<KavoServiceInstance>& services) {
    return prettyJSON(ServiceBackupEnvelope{1, clock_.now(), services}.toJSON());
}

// Succeeds with the services whose addresses pass the policy: 3 entries with one refused address
// give 2, and with all refused an empty list. Nothing is saved here; the caller receives the new
// records.
JsonResult<std::vector<KavoServiceInstance>> KavoPersistenceStore::decodeServicesBackup(std::string_view bytes) {
    auto parsed = JsonFields::parse(bytes);
    if (!parsed) return tl::unexpected(parsed.error());
    auto services = ServiceBackupEnvelope::fromJSON(*parsed).map([](ServiceBackupEnvelope e) { return e.services; });
    // Text without the envelope may be a bare service array, the form of the services file. When
    // that fails too, this second error is the one returned.
    if (!services) services = readServiceList(*parsed, "backup");
    if (!services) return tl::unexpected(services.error());

    std::vector<KavoServiceInstance> imported;
    for (auto service : *services) {
        auto url = KavoURLPolicy::sanitizeServiceURL(service.urlString);
        if (!url) continue;
        // Each import is a new service with its own, empty website data.
        service.id = VornUUID::random();
        service.urlString = url->absoluteString();
        service.sessionID = VornUUID::random();
        service.zoomLevel = KavoServiceInstance::clampedZoom(service.zoomLevel);
        service.createdAt = clock_.now();
        imported.push_back(std::move(service));
    }
    return imported;
}

}  // namespace vorn
