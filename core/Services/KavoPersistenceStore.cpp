#include "core/Services/KavoPersistenceStore.hpp"

#include "kit/System/VornSupportFolders.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/PrettyJson.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <cstring>

namespace vorn {
namespace {

constexpr std::string_view logCategory = "storage";

template <typename Record>
nlohmann::json jsonArray(const std::vector<Record>& records) {
    auto array = nlohmann::json::array();
    for (const auto& record : records) array.push_back(record.toJSON());
    return array;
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
        logger.warn(file.filename().string() + " could not be read (" + reason + ") nor kept aside: " +
                        std::strerror(errno),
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
    return load(servicesFile(), std::vector<KavoServiceInstance>{}, [](const nlohmann::json& j) {
        return JsonFields::readList<KavoServiceInstance>(j, "services", [](const nlohmann::json& v, std::string at) {
            return KavoServiceInstance::fromJSON(v, std::move(at));
        });
    });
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

tl::expected<void, FileError> KavoPersistenceStore::saveNotificationFeed(const std::vector<KavoNotificationItem>& feed) {
    return write(feedFile(), jsonArray(feed));
}

tl::expected<void, FileError> KavoPersistenceStore::saveAIChatHistory(
    const std::vector<VornAgentChatMessage>& messages, int maxMessages) {
    auto keep = std::min(messages.size(), static_cast<std::size_t>(std::max(1, maxMessages)));
    std::vector<VornAgentChatMessage> last(messages.end() - static_cast<std::ptrdiff_t>(keep), messages.end());
    return write(aiChatHistoryFile(), jsonArray(last));
}

void KavoPersistenceStore::clearAIChatHistory() {
    std::lock_guard lock(mutex_);
    std::error_code ignored;
    std::filesystem::remove(aiChatHistoryFile(), ignored);
}

}  // namespace vorn
