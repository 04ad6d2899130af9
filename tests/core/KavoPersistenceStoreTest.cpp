#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/VornAppLogger.hpp"
#include "support/unit/ManualClock.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>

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

// Files may grow to `bytes` at most while it lives; a longer write fails with EFBIG, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// The store writes only when flushed (or when it goes), so each test says when it expects the disk.
class KavoPersistenceStoreTest : public ::testing::Test {
protected:
    KavoPersistenceStore storeOn(const fs::path& base) { return {base, clock_, logger_, hours(1)}; }

    vorn::test::TemporaryDirectory temp_{"vorn-store"};
    fs::path base_ = temp_.path() / "Quillmere" / "VornKavo";
    vorn::test::ManualClock clock_;
    vorn::VornAppLogger logger_{"VornKavo", temp_.path() / "logs"};
    KavoPersistenceStore store_{base_, clock_, logger_, hours(1)};
};

TEST_F(KavoPersistenceStoreTest, AMissingDirectoryLoadsFallbacksAndTheFirstSaveCreatesItPrivately) {
    EXPECT_TRUE(store_.loadServices().empty());
    EXPECT_EQ(store_.loadSettings(), vorn::KavoSettings{});
    EXPECT_TRUE(store_.loadNotificationFeed().empty());
    EXPECT_TRUE(store_.loadAIChatHistory().empty());
    store_.clearAIChatHistory();
    EXPECT_FALSE(fs::exists(base_));

    std::vector services = {service("alpha", 0), service("beta", 1)};
    store_.saveServices(services);
    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(modeOf(base_), 0700u);
    EXPECT_EQ(modeOf(store_.servicesFile()), 0600u);
    EXPECT_EQ(store_.loadServices(), services);

    ::chmod(store_.servicesFile().c_str(), 0644);
    services.pop_back();
    store_.saveServices(services);
    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(modeOf(store_.servicesFile()), 0600u);  // private again after a replace
    EXPECT_EQ(store_.loadServices(), services);
    EXPECT_EQ(entriesOf(base_), std::vector<std::string>{"services.json"});  // no temporary file left
}

TEST_F(KavoPersistenceStoreTest, EveryFileRoundTrips) {
    vorn::KavoSettings settings;
    settings.doNotDisturb = true;
    settings.lastSelectedServiceID = vorn::VornUUID::random();
    store_.saveSettings(settings);
    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(store_.loadSettings(), settings);

    vorn::KavoNotificationItem item;
    item.id = vorn::VornUUID::random();
    item.serviceID = vorn::VornUUID::random();
    item.title = "Ada";
    item.body = "see https://x.example/a";
    item.tag = "t";
    item.timestamp = floor<seconds>(system_clock::now());
    store_.saveNotificationFeed({item, item});
    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(store_.loadNotificationFeed(), (std::vector{item, item}));

    auto withSteps = message(1);
    withSteps.steps.push_back({vorn::VornUUID::random(), "snapshot", "Read the page", true, withSteps.timestamp});
    store_.saveAIChatHistory({message(0), withSteps}, 40);
    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(store_.loadAIChatHistory().back(), withSteps);
    store_.clearAIChatHistory();
    ASSERT_TRUE(store_.flush());
    EXPECT_FALSE(fs::exists(store_.aiChatHistoryFile()));
}

TEST_F(KavoPersistenceStoreTest, WritesSortedPrettyJsonWithEscapedSlashes) {
    auto s = service("alpha", 3);
    s.id = *vorn::VornUUID::parse("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    s.sessionID = *vorn::VornUUID::parse("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    s.createdAt = sys_days(year(2026) / 2 / 3) + hours(4) + minutes(5) + seconds(6);
    store_.saveServices({s});
    ASSERT_TRUE(store_.flush());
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
        EXPECT_EQ(names[0], c.file + ".unreadable-" + vorn::IsoDate::formatCompact(clock_.now()));
        EXPECT_EQ(*vorn::readWholeFile(base_ / names[0]), c.text);

        store_.saveServices({service("new", 0)});
        ASSERT_TRUE(store_.flush());
        EXPECT_EQ(*vorn::readWholeFile(base_ / names[0]), c.text);
    }
}

// A read tells of a file it cannot read and leaves it as it is, byte for byte; only a reader that writes the
// store has it kept aside, and hears of it once. A missing file is no file, not an empty one.
TEST_F(KavoPersistenceStoreTest, AReadLeavesAFileItCannotReadWhereItIsUnlessItIsToBeKeptAside) {
    using How = KavoPersistenceStore::IfUnreadable;
    // Whether the file was there, or what kept it from being read.
    using Found = tl::expected<bool, vorn::KavoUnreadableStoreFile>;
    const auto present = [](const auto& value) { return value.has_value(); };
    struct Case {
        std::string file;
        std::string text;
        std::string reason;
        std::function<Found(KavoPersistenceStore&, How)> read;
    } cases[] = {
        {"services.json", R"([{"name": "cut)", "not valid JSON",
         [&](auto& s, How how) { return s.readServices(how).map(present); }},
        {"settings.json", R"({"doNotDisturb": "yes"})", "doNotDisturb",
         [&](auto& s, How how) { return s.readSettings(how).map(present); }},
        {"notification-feed.json", R"([{"title": "no other keys"}])", "feed[0]",
         [&](auto& s, How how) { return s.readNotificationFeed(how).map(present); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(base_);
        EXPECT_EQ(c.read(store_, How::keepAside), Found(false));

        writeText(base_ / c.file, c.text);
        const auto left = c.read(store_, How::leave);
        ASSERT_FALSE(left);
        EXPECT_EQ(left.error().file, base_ / c.file);
        EXPECT_NE(left.error().reason.find(c.reason), std::string::npos) << left.error().reason;
        EXPECT_EQ(left.error().keptAs, std::nullopt);
        EXPECT_EQ(entriesOf(base_), std::vector<std::string>{c.file});
        EXPECT_EQ(*vorn::readWholeFile(base_ / c.file), c.text);
        EXPECT_TRUE(store_.takeKeptAsideFiles().empty());

        const auto kept = c.read(store_, How::keepAside);
        ASSERT_FALSE(kept);
        const auto keptName = c.file + ".unreadable-" + vorn::IsoDate::formatCompact(clock_.now());
        EXPECT_EQ(kept.error().keptAs, base_ / keptName);
        EXPECT_EQ(entriesOf(base_), std::vector<std::string>{keptName});
        EXPECT_EQ(*vorn::readWholeFile(base_ / keptName), c.text);
        EXPECT_EQ(store_.takeKeptAsideFiles(), std::vector{kept.error()});
        EXPECT_TRUE(store_.takeKeptAsideFiles().empty());
        EXPECT_EQ(c.read(store_, How::keepAside), Found(false));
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
        store_.saveAIChatHistory(many, c.maxMessages);
        ASSERT_TRUE(store_.flush());
        auto loaded = store_.loadAIChatHistory();
        ASSERT_EQ(loaded.size(), c.kept) << c.maxMessages;
        EXPECT_EQ(loaded.back(), many.back());
        EXPECT_EQ(loaded.front(), many[many.size() - c.kept]);
    }
    store_.saveAIChatHistory({}, 40);
    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(*vorn::readWholeFile(store_.aiChatHistoryFile()), "[]");
}

TEST_F(KavoPersistenceStoreTest, LoadsSeeSavesBeforeTheyReachTheDisk) {
    std::vector services = {service("alpha", 0)};
    store_.saveServices(services);
    store_.saveAIChatHistory({message(0)}, 40);
    EXPECT_FALSE(fs::exists(base_));
    EXPECT_EQ(store_.loadServices(), services);
    EXPECT_EQ(store_.loadAIChatHistory().size(), 1u);

    services.push_back(service("beta", 1));
    store_.saveServices(services);
    store_.clearAIChatHistory();
    EXPECT_EQ(store_.loadServices(), services);
    EXPECT_TRUE(store_.loadAIChatHistory().empty());

    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(storeOn(base_).loadServices(), services);
    EXPECT_EQ(entriesOf(base_), std::vector<std::string>{"services.json"});
}

// Saves handed over while the writer is busy writing earlier ones: the last one ends on disk,
// and every load in between sees the save just made.
TEST_F(KavoPersistenceStoreTest, AnOlderSaveNeverOverwritesANewerOne) {
    KavoPersistenceStore busy(base_, clock_, logger_, milliseconds(1));
    std::vector<KavoServiceInstance> list;
    for (int i = 0; i < 200; ++i) {
        list.push_back(service("s" + std::to_string(i), i));
        busy.saveServices(list);
        ASSERT_EQ(busy.loadServices().size(), list.size());
    }
    ASSERT_TRUE(busy.flush());
    EXPECT_EQ(storeOn(base_).loadServices(), list);
}

TEST_F(KavoPersistenceStoreTest, AStoreThatGoesWritesWhatIsWaiting) {
    vorn::KavoSettings settings;
    settings.doNotDisturb = true;
    vorn::KavoNotificationItem item;
    item.id = vorn::VornUUID::random();
    item.title = "Ada";
    item.timestamp = floor<seconds>(system_clock::now());
    {
        // The application's own intervals: the feed waits longest.
        KavoPersistenceStore store(base_, clock_, logger_);
        store.saveSettings(settings);
        store.saveNotificationFeed({item});
    }
    EXPECT_EQ(storeOn(base_).loadSettings(), settings);
    EXPECT_EQ(storeOn(base_).loadNotificationFeed(), std::vector{item});
}

TEST_F(KavoPersistenceStoreTest, AFailedWriteIsLoggedOnceAndLeavesTheOldFile) {
    store_.saveServices({service("alpha", 0)});
    ASSERT_TRUE(store_.flush());
    const auto before = *vorn::readWholeFile(store_.servicesFile());
    std::vector<KavoServiceInstance> many;
    for (int i = 0; i < 100; ++i) many.push_back(service("service" + std::to_string(i), i));
    {
        FileSizeLimit limit(16384);  // the old file and the log fit, the new list does not
        store_.saveServices(many);
        store_.saveServices(many);
        const auto result = store_.flush();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, EFBIG);
    }
    EXPECT_EQ(*vorn::readWholeFile(store_.servicesFile()), before);
    EXPECT_EQ(entriesOf(base_), std::vector<std::string>{"services.json"});  // no temporary file left
    const auto entries = logger_.recentEntries(10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, vorn::VornLogLevel::error);
    EXPECT_EQ(entries[0].category, "storage");
    EXPECT_EQ(entries[0].message.rfind("Failed to save services: cannot write ", 0), 0u) << entries[0].message;
    EXPECT_TRUE(store_.flush());  // reported once

    // A folder where the file belongs, and a file where the store's folder belongs.
    fs::create_directory(store_.feedFile());
    store_.saveNotificationFeed({});
    EXPECT_FALSE(store_.flush());
    vorn::test::TemporaryDirectory other{"vorn-store-file"};
    writeText(other / "blocker", "x");
    auto blocked = storeOn(other / "blocker" / "VornKavo");
    blocked.saveSettings({});
    const auto result = blocked.flush();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("blocker"), std::string::npos);
    EXPECT_EQ(*vorn::readWholeFile(store_.servicesFile()), before);
    EXPECT_EQ(logger_.recentEntries(10).size(), 3u);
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
    EXPECT_EQ(envelope["exportedAt"], vorn::IsoDate::format(clock_.now()));
    EXPECT_LT(bytes.find("\"exportedAt\""), bytes.find("\"schemaVersion\""));
    EXPECT_LT(bytes.find("\"schemaVersion\""), bytes.find("\"services\""));
    EXPECT_FALSE(fs::exists(base_));  // nothing written

    clock_.advance(hours(2));
    auto imported = store_.decodeServicesBackup(bytes);
    ASSERT_TRUE(imported) << imported.error().message;
    ASSERT_EQ(imported->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& original = i == 0 ? a : b;
        auto copy = (*imported)[i];
        EXPECT_NE(copy.id, original.id);
        EXPECT_NE(copy.sessionID, original.sessionID);
        EXPECT_EQ(copy.createdAt, clock_.now());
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
    store_.saveServices(lists[0]);
    ASSERT_TRUE(store_.flush());
    std::string expected[2];
    for (int k = 0; k < 2; ++k) {
        store_.saveServices(lists[k]);
        ASSERT_TRUE(store_.flush());
        expected[k] = *vorn::readWholeFile(store_.servicesFile());
    }

    pid_t writers[2];
    for (int k = 0; k < 2; ++k) {
        writers[k] = ::fork();
        ASSERT_GE(writers[k], 0);
        if (writers[k] == 0) {
            auto own = storeOn(base_);
            for (int round = 0; round < 150; ++round) {
                own.saveServices(lists[k]);
                // A save that the other's write beat keeps that write; the next one goes over it once read.
                if (const auto saved = own.flush(); !saved) {
                    if (!saved.error().changedUnderneath) ::_exit(1);
                    (void)own.readServices();
                }
            }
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

// The services and the settings are what other programs change beside the application: a save lands over what
// the store last read or wrote, or over no file, and never over another program's file, which stays as it was.
TEST_F(KavoPersistenceStoreTest, ASaveOfTheServicesOrSettingsNeverLandsOverAnotherProgramsWrite) {
    const auto ours = std::vector{service("ours", 0)};
    const auto theirs = std::vector{service("theirs", 0)};
    const auto later = std::vector{service("later", 0)};
    const struct {
        const char* what;
        std::function<void(KavoPersistenceStore& other)> meanwhile;
        bool lands;
    } cases[] = {
        {"nothing", [](KavoPersistenceStore&) {}, true},
        {"deleted", [&](KavoPersistenceStore&) { fs::remove(store_.servicesFile()); }, true},
        {"another program's list",
         [&](KavoPersistenceStore& other) {
             other.saveServices(theirs);
             ASSERT_TRUE(other.flush());
         },
         false},
        {"cut short by hand", [&](KavoPersistenceStore&) { writeText(store_.servicesFile(), "[{\"id\": "); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store_.saveServices(ours);
        ASSERT_TRUE(store_.flush());
        auto other = storeOn(base_);
        c.meanwhile(other);
        const auto before = vorn::readWholeFile(store_.servicesFile());
        EXPECT_EQ(store_.stateOnDisk(store_.servicesFile()), !before ? KavoPersistenceStore::FileState::missing
                                                             : c.lands
                                                                 ? KavoPersistenceStore::FileState::asLastKnown
                                                                 : KavoPersistenceStore::FileState::changedByOthers);

        store_.saveServices(later);
        const auto saved = store_.flush();
        EXPECT_EQ(saved.has_value(), c.lands);
        if (c.lands) {
            EXPECT_EQ(*store_.readServices(), std::optional(later));
            continue;
        }
        EXPECT_TRUE(saved.error().changedUnderneath);
        EXPECT_EQ(*vorn::readWholeFile(store_.servicesFile()), *before) << "their file stays as it was";
        // Read, their file is the store's to write over again.
        (void)store_.readServices(KavoPersistenceStore::IfUnreadable::keepAside);
        store_.saveServices(later);
        ASSERT_TRUE(store_.flush());
        EXPECT_EQ(*store_.readServices(), std::optional(later));
    }
    const auto entries = logger_.recentEntries(20);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.level == vorn::VornLogLevel::warn &&
               entry.message ==
                   "Did not save services: services.json was changed by another program, whose change "
                   "is kept";
    }));

    // The settings alike; the feed, the application's own while it runs, is written whatever is there.
    store_.saveSettings({});
    store_.saveNotificationFeed({});
    ASSERT_TRUE(store_.flush());
    auto other = storeOn(base_);
    vorn::KavoSettings dnd;
    dnd.doNotDisturb = true;
    other.saveSettings(dnd);
    vorn::KavoNotificationItem item;
    item.title = "theirs";
    other.saveNotificationFeed({item});
    ASSERT_TRUE(other.flush());
    store_.saveSettings({});
    store_.saveNotificationFeed({});
    EXPECT_FALSE(store_.flush());
    EXPECT_EQ(*storeOn(base_).readSettings(), std::optional(dnd));
    EXPECT_EQ(*storeOn(base_).readNotificationFeed(), std::optional(std::vector<vorn::KavoNotificationItem>{}));
}

// A file deleted under the store is written back as the store last knew it; one that another program wrote
// before the write-back landed is left as that program wrote it.
TEST_F(KavoPersistenceStoreTest, AMissingFileIsWrittenBackOnlyWhileItIsStillMissing) {
    const auto services = std::vector{service("alpha", 0), service("beta", 1)};
    vorn::KavoSettings settings;
    settings.maxFeedItems = 123;
    store_.saveServices(services);
    store_.saveSettings(settings);
    store_.saveNotificationFeed({});
    store_.saveAIChatHistory({message(1)}, 40);
    ASSERT_TRUE(store_.flush());
    std::map<fs::path, std::string> written;
    for (const auto& file : store_.files()) written[file] = *vorn::readWholeFile(file);

    for (const auto& file : store_.files()) fs::remove(file);
    store_.restoreMissingFiles();
    ASSERT_TRUE(store_.flush());
    for (const auto& file : store_.files()) EXPECT_EQ(*vorn::readWholeFile(file), written[file]) << file;

    // The services deleted while a save of them waits, then written by another program before that save lands.
    const auto theirs = std::vector{service("theirs", 0)};
    fs::remove(store_.servicesFile());
    store_.saveServices({});
    store_.restoreMissingFiles();
    auto other = storeOn(base_);
    other.saveServices(theirs);
    ASSERT_TRUE(other.flush());
    (void)store_.flush();
    EXPECT_EQ(*other.readServices(), std::optional(theirs));

    // A file it never held is not made up.
    fs::remove(store_.aiChatHistoryFile());
    store_.clearAIChatHistory();
    ASSERT_TRUE(store_.flush());
    store_.restoreMissingFiles();
    ASSERT_TRUE(store_.flush());
    EXPECT_FALSE(fs::exists(store_.aiChatHistoryFile()));
}

// Processes that each add to the list they read, starting again when another's write beat theirs, lose none of
// the additions: a save is compared and replaced under the folder's lock.
TEST_F(KavoPersistenceStoreTest, ProcessesThatReadAddAndSaveLoseNoAddition) {
    store_.saveServices({});
    ASSERT_TRUE(store_.flush());
    constexpr int processes = 3, additions = 25;
    std::vector<pid_t> children;
    for (int k = 0; k < processes; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto own = storeOn(base_);
            for (int i = 0; i < additions; ++i) {
                for (int attempt = 0;; ++attempt) {
                    auto list = own.readServices();
                    if (!list || !*list || attempt > 1000) ::_exit(1);
                    (*list)->push_back(service("p" + std::to_string(k) + "-" + std::to_string(i), i));
                    own.saveServices(**list);
                    const auto saved = own.flush();
                    if (saved) break;
                    if (!saved.error().changedUnderneath) ::_exit(2);
                }
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(storeOn(base_).readServices()->value_or(std::vector<KavoServiceInstance>{}).size(),
              std::size_t{processes * additions});
}

}  // namespace
