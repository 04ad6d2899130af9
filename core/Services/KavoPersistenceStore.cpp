#include "core/Services/KavoPersistenceStore.hpp"

#include "core/Services/KavoURLPolicy.hpp"
#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/PrettyJson.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vorn {
namespace {

constexpr std::string_view logCategory = "storage";

JsonResult<std::vector<KavoServiceInstance>> readServiceList(const nlohmann::json& array, const std::string& where) {
    return JsonFields::readList<KavoServiceInstance>(array, where, [](const nlohmann::json& v, std::string at) {
        return KavoServiceInstance::fromJSON(v, std::move(at));
    });
}

template <typename Record>
nlohmann::json jsonArray(const std::vector<Record>& records) {
    nlohmann::json::array_t array;
    array.reserve(records.size());
    for (const auto& record : records) array.push_back(record.toJSON());
    return nlohmann::json(std::move(array));
}

}  // namespace

std::filesystem::path KavoPersistenceStore::defaultBaseDirectory() {
    return VornSupportFolders::applicationSupportDirectory("VornKavo");
}

KavoPersistenceStore::KavoPersistenceStore(std::filesystem::path baseDirectory)
    : baseDirectory_(std::move(baseDirectory)) {}

template <typename T, typename Reader>
T KavoPersistenceStore::load(const std::filesystem::path& file, T fallback, Reader&& read) {
    std::lock_guard lock(mutex_);
    auto bytes = readWholeFile(file);
    if (!bytes) {
        if (bytes.error().code != ENOENT) keepAside(file, bytes.error().message);
        return fallback;
    }
    auto parsed = JsonFields::parse(*bytes);
    if (!parsed) {
        keepAside(file, parsed.error().message);
        return fallback;
    }
    auto value = read(*parsed);
    if (!value) {
        keepAside(file, value.error().message);
        return fallback;
    }
    return std::move(*value);
}

void KavoPersistenceStore::keepAside(const std::filesystem::path& file, const std::string& reason) {
    auto stem = file;
    stem += ".unreadable-" + IsoDate::formatCompact(std::chrono::system_clock::now());
    // Never replace an earlier kept copy: a second failure within the same second gets a suffix.
    auto aside = stem;
    int result = -1;
    for (int n = 1; n <= 100; ++n) {
        result = ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        if (result == 0 || errno != EEXIST) break;
        aside = stem;
        aside += "-" + std::to_string(n);
    }
    auto& logger = VornAppLogger::shared("VornKavo");
    if (result == 0) {
        logger.warn(file.filename().string() + " could not be read (" + reason + "); kept as " +
                        aside.filename().string() + " and started afresh",
                    logCategory);
    } else {
        logger.warn(
            file.filename().string() + " could not be read (" + reason + ") nor kept aside: " + std::strerror(errno),
            logCategory);
    }
}

tl::expected<void, FileError> KavoPersistenceStore::write(const std::filesystem::path& file,
                                                          const nlohmann::json& value) {
    auto bytes = prettyJSON(value);
    std::lock_guard lock(mutex_);
    if (auto made = ensurePrivateDirectory(baseDirectory_); !made) return made;
    return writeFileAtomically(file, bytes, 0600);
}

std::vector<KavoServiceInstance> KavoPersistenceStore::loadServices() {
    return load(servicesFile(), std::vector<KavoServiceInstance>{},
                [](const nlohmann::json& j) { return readServiceList(j, "services"); });
}

KavoSettings KavoPersistenceStore::loadSettings() {
    return load(settingsFile(), KavoSettings{}, [](const nlohmann::json& j) { return KavoSettings::fromJSON(j); });
}

std::vector<KavoNotificationItem> KavoPersistenceStore::loadNotificationFeed() {
    return load(feedFile(), std::vector<KavoNotificationItem>{}, [](const nlohmann::json& j) {
        return JsonFields::readList<KavoNotificationItem>(j, "feed", [](const nlohmann::json& v, std::string at) {
            return KavoNotificationItem::fromJSON(v, std::move(at));
        });
    });
}

std::vector<VornAgentChatMessage> KavoPersistenceStore::loadAIChatHistory() {
    return load(aiChatHistoryFile(), std::vector<VornAgentChatMessage>{}, [](const nlohmann::json& j) {
        return JsonFields::readList<VornAgentChatMessage>(j, "messages", [](const nlohmann::json& v, std::string at) {
            return VornAgentChatMessage::fromJSON(v, std::move(at));
        });
    });
}

tl::expected<void, FileError> KavoPersistenceStore::saveServices(const std::vector<KavoServiceInstance>& services) {
    return write(servicesFile(), jsonArray(services));
}

tl::expected<void, FileError> KavoPersistenceStore::saveSettings(const KavoSettings& settings) {
    return write(settingsFile(), settings.toJSON());
}

tl::expected<void, FileError> KavoPersistenceStore::saveNotificationFeed(
    const std::vector<KavoNotificationItem>& feed) {
    return write(feedFile(), jsonArray(feed));
}

tl::expected<void, FileError> KavoPersistenceStore::saveAIChatHistory(const std::vector<VornAgentChatMessage>& messages,
                                                                      int maxMessages) {
    auto keep = std::min(messages.size(), static_cast<std::size_t>(std::max(1, maxMessages)));
    std::vector<VornAgentChatMessage> last(messages.end() - static_cast<std::ptrdiff_t>(keep), messages.end());
    return write(aiChatHistoryFile(), jsonArray(last));
}

void KavoPersistenceStore::clearAIChatHistory() {
    std::lock_guard lock(mutex_);
    std::error_code ignored;
    std::filesystem::remove(aiChatHistoryFile(), ignored);
}

JsonResult<KavoPersistenceStore::ServiceBackupEnvelope> KavoPersistenceStore::ServiceBackupEnvelope::fromJSON(
    const nlohmann::json& object) {
    JsonFields f(object, "backup");
    ServiceBackupEnvelope envelope;
    envelope.schemaVersion = f.required<std::int64_t>("schemaVersion");
    envelope.exportedAt = f.required<std::chrono::system_clock::time_point>("exportedAt");
    envelope.services = f.requiredList<KavoServiceInstance>("services", [](const nlohmann::json& v, std::string at) {
        return KavoServiceInstance::fromJSON(v, std::move(at));
    });
    return f.finish(std::move(envelope));
}

nlohmann::json KavoPersistenceStore::ServiceBackupEnvelope::toJSON() const {
    return {{"schemaVersion", schemaVersion},
            {"exportedAt", IsoDate::format(exportedAt)},
            {"services", jsonArray(services)}};
}

std::string KavoPersistenceStore::encodeServicesBackup(const std::vector<KavoServiceInstance>& services) {
    std::lock_guard lock(mutex_);
    return prettyJSON(ServiceBackupEnvelope{1, std::chrono::system_clock::now(), services}.toJSON());
}

JsonResult<std::vector<KavoServiceInstance>> KavoPersistenceStore::decodeServicesBackup(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    auto parsed = JsonFields::parse(bytes);
    if (!parsed) return tl::unexpected(parsed.error());
    auto services = ServiceBackupEnvelope::fromJSON(*parsed).map([](ServiceBackupEnvelope e) { return e.services; });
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
        service.createdAt = std::chrono::system_clock::now();
        imported.push_back(std::move(service));
    }
    return imported;
}

}  // namespace vorn
