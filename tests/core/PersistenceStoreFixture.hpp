#pragma once

// What the store's tests share: a store in a temporary folder on a manual clock, writing only when flushed, and
// the records they save.

#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/ManualClock.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorn::test {

inline std::vector<std::string> entriesOf(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline KavoServiceInstance service(const std::string& name, std::int64_t order) {
    KavoServiceInstance s;
    s.id = VornUUID::random();
    s.sessionID = VornUUID::random();
    s.name = name;
    s.urlString = "https://" + name + ".example/app";
    s.orderIndex = order;
    s.createdAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return s;
}

inline VornAgentChatMessage message(int n) {
    VornAgentChatMessage m;
    m.id = VornUUID::random();
    m.role = n % 2 ? VornAgentChatMessage::Role::assistant : VornAgentChatMessage::Role::user;
    m.text = "message " + std::to_string(n);
    m.timestamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return m;
}

// The store writes only when flushed (or when it goes), so each test says when it expects the disk.
class KavoPersistenceStoreTest : public ::testing::Test {
protected:
    KavoPersistenceStore storeOn(const std::filesystem::path& base) {
        return {base, clock_, logger_, std::chrono::hours(1)};
    }

    TemporaryDirectory temp_{"vorn-store"};
    std::filesystem::path base_ = temp_.path() / "Quillmere" / "VornKavo";
    ManualClock clock_;
    VornAppLogger logger_{"VornKavo", temp_.path() / "logs"};
    KavoPersistenceStore store_{base_, clock_, logger_, std::chrono::hours(1)};
};

}  // namespace vorn::test
