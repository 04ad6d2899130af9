#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Models/KavoNotificationItem.hpp"
#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"

namespace vorn::test {

// Builds the store files a test starts from, through the store's own writer.
class StoreFixture {
public:
    explicit StoreFixture(std::filesystem::path dir) : dir_(std::move(dir)) {}

    static KavoServiceInstance service(const std::string& name, const std::string& templateID, std::int64_t orderIndex,
                                       bool keepAwake = false, bool muted = false);
    static KavoNotificationItem item(const std::string& service, const std::string& title, const std::string& body,
                                     bool isRead, const std::string& isoTime = "2026-03-01T09:30:00Z");

    void services(const std::vector<KavoServiceInstance>& list) const;
    void settings(const KavoSettings& settings) const;
    void feed(const std::vector<KavoNotificationItem>& items) const;

    std::vector<KavoServiceInstance> loadServices() const;
    KavoSettings loadSettings() const;

    // Every file of the store with its bytes, to prove that nothing changed.
    std::map<std::string, std::string> snapshot() const;

private:
    std::filesystem::path dir_;
};

}  // namespace vorn::test
