#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;
using vorn::KavoPersistenceStore;
using vorn::KavoServiceInstance;
using vorn::VornAgentChatMessage;
using namespace std::chrono;

namespace {

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

KavoServiceInstance service(const std::string& name, std::int64_t order) {
    KavoServiceInstance s;
    s.id = vorn::VornUUID::random();
    s.sessionID = vorn::VornUUID::random();
    s.name = name;
    s.urlString = "https://" + name + ".example/app";
    s.orderIndex = order;
    s.createdAt = floor<seconds>(system_clock::now());
    return s;
}

VornAgentChatMessage message(int n) {
    VornAgentChatMessage m;
    m.id = vorn::VornUUID::random();
    m.role = n % 2 ? VornAgentChatMessage::Role::assistant : VornAgentChatMessage::Role::user;
    m.text = "message " + std::to_string(n);
    m.timestamp = floor<seconds>(system_clock::now());
    return m;
}

class KavoPersistenceStoreTest : public ::testing::Test {
protected:
    vorn::test::TemporaryDirectory temp_{"vorn-store"};
    fs::path base_ = temp_.path() / "Quillmere" / "VornKavo";
    KavoPersistenceStore store_{base_};
};

TEST_F(KavoPersistenceStoreTest, AMissingDirectoryLoadsFallbacksAndTheFirstSaveCreatesItPrivately) {
    EXPECT_TRUE(store_.loadServices().empty());
    EXPECT_EQ(store_.loadSettings(), vorn::KavoSettings{});
    EXPECT_TRUE(store_.loadNotificationFeed().empty());
    EXPECT_TRUE(store_.loadAIChatHistory().empty());
    store_.clearAIChatHistory();
    EXPECT_FALSE(fs::exists(base_));

    std::vector services = {service("alpha", 0), service("beta", 1)};
    ASSERT_TRUE(store_.saveServices(services));
    EXPECT_EQ(modeOf(base_), 0700u);
    EXPECT_EQ(modeOf(store_.servicesFile()), 0600u);
    EXPECT_EQ(store_.loadServices(), services);

    ::chmod(store_.servicesFile().c_str(), 0644);
    services.pop_back();
    ASSERT_TRUE(store_.saveServices(services));
    EXPECT_EQ(modeOf(store_.servicesFile()), 0600u);  // private again after a replace
    EXPECT_EQ(store_.loadServices(), services);
    EXPECT_EQ(entriesOf(base_), std::vector<std::string>{"services.json"});  // no temporary file left
}

TEST_F(KavoPersistenceStoreTest, EveryFileRoundTrips) {
    vorn::KavoSettings settings;
    settings.doNotDisturb = true;
    settings.lastSelectedServiceID = vorn::VornUUID::random();
    ASSERT_TRUE(store_.saveSettings(settings));
    EXPECT_EQ(store_.loadSettings(), settings);

    vorn::KavoNotificationItem item;
    item.id = vorn::VornUUID::random();
    item.serviceID = vorn::VornUUID::random();
    item.title = "Ada";
    item.body = "see https://x.example/a";
    item.tag = "t";
    item.timestamp = floor<seconds>(system_clock::now());
    ASSERT_TRUE(store_.saveNotificationFeed({item, item}));
    EXPECT_EQ(store_.loadNotificationFeed(), (std::vector{item, item}));

    auto withSteps = message(1);
    withSteps.steps.push_back({vorn::VornUUID::random(), "snapshot", "Read the page", true, withSteps.timestamp});
    ASSERT_TRUE(store_.saveAIChatHistory({message(0), withSteps}, 40));
    EXPECT_EQ(store_.loadAIChatHistory().back(), withSteps);
    store_.clearAIChatHistory();
    EXPECT_FALSE(fs::exists(store_.aiChatHistoryFile()));
}

TEST_F(KavoPersistenceStoreTest, WritesSortedPrettyJsonWithEscapedSlashes) {
    auto s = service("alpha", 3);
    s.id = *vorn::VornUUID::parse("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    s.sessionID = *vorn::VornUUID::parse("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    s.createdAt = sys_days(year(2026) / 2 / 3) + hours(4) + minutes(5) + seconds(6);
    ASSERT_TRUE(store_.saveServices({s}));
    EXPECT_EQ(*vorn::readWholeFile(store_.servicesFile()), R"([
  {
    "accentHex" : 3729663,
    "category" : "custom",
    "createdAt" : "2026-02-03T04:05:06Z",
    "id" : "6F9619FF-8B86-D011-B42D-00C04FC964FF",
    "isEnabled" : true,
    "isMuted" : false,
    "keepAwake" : false,
    "name" : "alpha",
    "notificationsEnabled" : true,
    "orderIndex" : 3,
    "preferDarkColorScheme" : false,
    "sessionID" : "3F2504E0-4F89-11D3-9A0C-0305E82C3301",
    "shortCode" : "SV",
    "symbolName" : "globe",
    "templateID" : "custom",
    "urlString" : "https:\/\/alpha.example\/app",
    "userAgentMode" : "safariDesktop",
    "workspaceGroup" : "",
    "zoomLevel" : 1
  }
])");
}

// A file that exists but cannot be read loads as the fallback and is kept aside, byte for byte,
// so the next save cannot overwrite the user's data.
TEST_F(KavoPersistenceStoreTest, AnUnreadableFileIsKeptAsideBeforeAnythingOverwritesIt) {
    const std::string goodService = R"({"name": "kept", "urlString": "https://a.example"})";
    const std::string goodItem = R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "serviceID": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "serviceName": "A", "serviceAccentHex": 1,
        "serviceSymbolName": "globe", "title": "t", "body": "b", "timestamp": "2026-01-01T00:00:00Z",
        "isRead": false})";
    struct Case {
        std::string file;
        std::string text;
        std::function<bool(KavoPersistenceStore&)> loadsFallback;
    } cases[] = {
        {"services.json", "[" + goodService + R"(, {"keepAwake": "yes"}])",
         [](auto& s) { return s.loadServices().empty(); }},
        {"services.json", "[" + goodService + ", ", [](auto& s) { return s.loadServices().empty(); }},
        {"services.json", R"({"services": []})", [](auto& s) { return s.loadServices().empty(); }},
        {"settings.json", R"({"closeBehavior": "Quit", "doNotDisturb": true})",
         [](auto& s) { return s.loadSettings() == vorn::KavoSettings{}; }},
        {"notification-feed.json", "[" + goodItem + R"(, {"title": "no other keys"}])",
         [](auto& s) { return s.loadNotificationFeed().empty(); }},
        {"ai-chat-history.json",
         R"([{"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "role": "system", "text": "", "steps": [],
              "isError": false, "timestamp": "2026-01-01T00:00:00Z"}])",
         [](auto& s) { return s.loadAIChatHistory().empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.text);
        fs::remove_all(base_);
        writeText(base_ / c.file, c.text);
        EXPECT_TRUE(c.loadsFallback(store_));
        auto names = entriesOf(base_);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind(c.file + ".unreadable-", 0), 0u) << names[0];
        EXPECT_EQ(*vorn::readWholeFile(base_ / names[0]), c.text);

        ASSERT_TRUE(store_.saveServices({service("new", 0)}));
        EXPECT_EQ(*vorn::readWholeFile(base_ / names[0]), c.text);
    }
}

TEST_F(KavoPersistenceStoreTest, ChatHistoryKeepsTheLastMessages) {
    std::vector<VornAgentChatMessage> many;
    for (int i = 0; i < 45; ++i) many.push_back(message(i));
    struct Case {
        int maxMessages;
        std::size_t kept;
    } cases[] = {{40, 40}, {45, 45}, {100, 45}, {1, 1}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(store_.saveAIChatHistory(many, c.maxMessages));
        auto loaded = store_.loadAIChatHistory();
        ASSERT_EQ(loaded.size(), c.kept) << c.maxMessages;
        EXPECT_EQ(loaded.back(), many.back());
        EXPECT_EQ(loaded.front(), many[many.size() - c.kept]);
    }
    ASSERT_TRUE(store_.saveAIChatHistory({}, 40));
    EXPECT_EQ(*vorn::readWholeFile(store_.aiChatHistoryFile()), "[]");
}

TEST_F(KavoPersistenceStoreTest, AFailedSaveReportsTheErrorAndKeepsTheOldFile) {
    ASSERT_TRUE(store_.saveServices({service("alpha", 0)}));
    auto before = *vorn::readWholeFile(store_.servicesFile());
    fs::remove(store_.feedFile());
    fs::create_directory(store_.feedFile());  // a folder where the file belongs
    EXPECT_FALSE(store_.saveNotificationFeed({}));
    EXPECT_EQ(*vorn::readWholeFile(store_.servicesFile()), before);

    vorn::test::TemporaryDirectory other{"vorn-store-file"};
    writeText(other / "blocker", "x");
    KavoPersistenceStore blocked(other / "blocker" / "VornKavo");
    auto result = blocked.saveSettings({});
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("blocker"), std::string::npos);
}

TEST_F(KavoPersistenceStoreTest, BackupEnvelopeRoundTripsIntoNewServices) {
    auto a = service("alpha", 5);
    a.keepAwake = true;
    a.zoomLevel = 1.5;
    a.customCSS = "body{}";
    auto b = service("beta", 9);
    auto bytes = store_.encodeServicesBackup({a, b});
    auto envelope = json::parse(bytes);
    EXPECT_EQ(envelope["schemaVersion"], 1);
    EXPECT_LT(bytes.find("\"exportedAt\""), bytes.find("\"schemaVersion\""));
    EXPECT_LT(bytes.find("\"schemaVersion\""), bytes.find("\"services\""));
    EXPECT_FALSE(fs::exists(base_));  // nothing written

    auto before = system_clock::now();
    auto imported = store_.decodeServicesBackup(bytes);
    ASSERT_TRUE(imported) << imported.error().message;
    ASSERT_EQ(imported->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& original = i == 0 ? a : b;
        auto copy = (*imported)[i];
        EXPECT_NE(copy.id, original.id);
        EXPECT_NE(copy.sessionID, original.sessionID);
        EXPECT_GE(copy.createdAt, before);
        copy.id = original.id;
        copy.sessionID = original.sessionID;
        copy.createdAt = original.createdAt;
        EXPECT_EQ(copy, original);
    }
}

TEST_F(KavoPersistenceStoreTest, BackupImportCases) {
    const std::string good = R"({"name": "kept", "urlString": " chat.example/x ", "zoomLevel": 9, "orderIndex": 4})";
    const std::string refused = R"({"name": "dropped", "urlString": "ftp://files.example"})";
    struct Case {
        std::string bytes;
        std::optional<std::vector<std::string>> names;  // nothing: the import fails
    } cases[] = {
        {"[" + good + "," + refused + "]", std::vector<std::string>{"kept"}},
        {R"({"schemaVersion": 7, "exportedAt": "2026-01-01T00:00:00Z", "services": [)" + good + "]}",
         std::vector<std::string>{"kept"}},
        {"[" + refused + "]", std::vector<std::string>{}},
        {R"({"schemaVersion": 1, "services": [)" + good + "]}", std::nullopt},
        {R"({"schemaVersion": 1, "exportedAt": "2026-01-01T00:00:00Z", "services": [{"keepAwake": 1}]})", std::nullopt},
        {"not json", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : cases) {
        auto imported = store_.decodeServicesBackup(c.bytes);
        ASSERT_EQ(bool(imported), c.names.has_value()) << c.bytes;
        if (!imported) continue;
        std::vector<std::string> names;
        for (const auto& s : *imported) names.push_back(s.name);
        EXPECT_EQ(names, *c.names) << c.bytes;
        for (const auto& s : *imported) {
            EXPECT_EQ(s.urlString, "https://chat.example/x");
            EXPECT_EQ(s.zoomLevel, 2.0);
            EXPECT_EQ(s.orderIndex, 4);
        }
    }
    auto missingDate = store_.decodeServicesBackup(R"({"schemaVersion": 1, "services": []})");
    ASSERT_FALSE(missingDate);
    EXPECT_EQ(missingDate.error().message, "backup: expected an array");
}

// Two processes save different lists in a loop while this one reads: every read sees one whole
// list or the other, never a torn file.
TEST_F(KavoPersistenceStoreTest, ConcurrentSavesFromTwoProcessesNeverShowATornFile) {
    std::vector<KavoServiceInstance> lists[2];
    for (int i = 0; i < 150; ++i) {
        lists[0].push_back(service("first" + std::to_string(i), i));
        lists[1].push_back(service("second" + std::to_string(i), i));
    }
    ASSERT_TRUE(store_.saveServices(lists[0]));
    std::string expected[2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(store_.saveServices(lists[k]));
        expected[k] = *vorn::readWholeFile(store_.servicesFile());
    }

    pid_t writers[2];
    for (int k = 0; k < 2; ++k) {
        writers[k] = ::fork();
        ASSERT_GE(writers[k], 0);
        if (writers[k] == 0) {
            KavoPersistenceStore own(base_);
            for (int round = 0; round < 150; ++round)
                if (!own.saveServices(lists[k])) ::_exit(1);
            ::_exit(0);
        }
    }

    int reads = 0, running = 2, statuses[2] = {0, 0};
    bool done[2] = {false, false};
    auto deadline = steady_clock::now() + seconds(60);
    while (running > 0 && steady_clock::now() < deadline) {
        auto bytes = vorn::readWholeFile(store_.servicesFile());
        ASSERT_TRUE(bytes) << bytes.error().message;
        ASSERT_TRUE(*bytes == expected[0] || *bytes == expected[1]) << "torn read after " << reads << " reads";
        ++reads;
        for (int k = 0; k < 2; ++k) {
            if (!done[k] && ::waitpid(writers[k], &statuses[k], WNOHANG) == writers[k]) {
                done[k] = true;
                --running;
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (done[k]) continue;
        ::kill(writers[k], SIGKILL);
        ::waitpid(writers[k], &statuses[k], 0);
    }
    ASSERT_EQ(running, 0) << "the writers did not finish in time";
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(store_.loadServices().size(), 150u);
    EXPECT_EQ(entriesOf(base_), std::vector<std::string>{"services.json"});
}

}  // namespace
