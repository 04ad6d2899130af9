/*
 * Makes services and feed items with fixed defaults, writes them to a store folder through
 * KavoPersistenceStore, and reads services and settings back for comparison. Each save or load
 * opens a store object of its own, so only the files carry anything from one call to the next. A
 * save is flushed and its result checked before the call returns, so a test can start the program
 * right after it.
 */
#include "cli/StoreFixture.hpp"

#include <stdexcept>

#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"

namespace vorn::test {
namespace {

// Throws so that the test ends at its setup. Going on with a file that was not written would fail
// later for a misleading reason.
template <typename Result>
void mustSave(const Result& r) {
    if (!r) throw std::runtime_error("fixture save failed: " + r.error().message);
}

}  // namespace

KavoServiceInstance StoreFixture::service(const std::string& name, const std::string& templateID,
                                          std::int64_t orderIndex, bool keepAwake, bool muted) {
    KavoServiceInstance s;
    // Fresh IDs on each call keep two services of the same name apart, while the creation time is
    // fixed.
    s.id = VornUUID::random();
    s.sessionID = VornUUID::random();
    s.name = name;
    s.templateID = templateID;
    s.urlString = "https://" + templateID + ".example.com/";
    s.orderIndex = orderIndex;
    s.keepAwake = keepAwake;
    s.isMuted = muted;
    s.createdAt = *IsoDate::parse("2026-01-15T10:00:00Z");
    return s;
}

KavoNotificationItem StoreFixture::item(const std::string& service, const std::string& title, const std::string& body,
                                        bool isRead, const std::string& isoTime) {
    KavoNotificationItem i;
    i.id = VornUUID::random();
    // A random ID ties the item to no stored service, even one of the same name. A test that needs
    // the link sets serviceID itself, as itemOf does.
    i.serviceID = VornUUID::random();
    i.serviceName = service;
    i.title = title;
    i.body = body;
    i.isRead = isRead;
    i.timestamp = *IsoDate::parse(isoTime);
    return i;
}

void StoreFixture::services(const std::vector<KavoServiceInstance>& list) const {
    KavoPersistenceStore store(dir_);
    store.saveServices(list);
    mustSave(store.flush());
}

void StoreFixture::settings(const KavoSettings& settings) const {
    KavoPersistenceStore store(dir_);
    store.saveSettings(settings);
    mustSave(store.flush());
}

void StoreFixture::feed(const std::vector<KavoNotificationItem>& items) const {
    KavoPersistenceStore store(dir_);
    store.saveNotificationFeed(items);
    mustSave(store.flush());
}

std::vector<KavoServiceInstance> StoreFixture::loadServices() const {
    return KavoPersistenceStore(dir_).loadServices();
}

KavoSettings StoreFixture::loadSettings() const { return KavoPersistenceStore(dir_).loadSettings(); }

std::map<std::string, std::string> StoreFixture::snapshot() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty map instead of an
    // exception. Keys are paths relative to the store, so files in subfolders are told apart.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(dir_).string()] = *readWholeFile(entry.path());
    return files;
}

}  // namespace vorn::test
