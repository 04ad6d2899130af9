/*
 * Runs a store against a real folder and checks both what it returns and what lies on disk. Most
 * tests hand saves to the fixture's store_, call flush() to have them written, then compare loads,
 * raw bytes, permissions or the folder's entries. Where the disk itself must answer, a second
 * store from storeOn(base_) reads the folder, because store_ also answers loads from saves still
 * waiting. The fixture's clock_ gives the stamps in names and backups, and logger_ holds the
 * entries that failed writes leave. Both are shared by the stores within a test.
 */
#include "core/PersistenceStoreFixture.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/IsoDate.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;
using vorn::KavoPersistenceStore;
using vorn::KavoServiceInstance;
using vorn::VornAgentChatMessage;
using namespace std::chrono;
using vorn::test::entriesOf;
using vorn::test::KavoPersistenceStoreTest;
using vorn::test::message;
using vorn::test::service;
using vorn::test::writeText;

namespace {

// Gives the permission bits alone: the mask 07777 drops the file type, so a regular file with
// st_mode 0100600 gives 0600. The struct starts zeroed, so a path that stat cannot find gives 0,
// which fails the expectations here instead of comparing garbage.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Files may grow to `bytes` at most while it lives; a longer write fails with EFBIG, even for root.
class FileSizeLimit {
public:
    // Both the limit and the signal handler belong to the whole process, so everything the test
    // writes in that time, the log included, is under the limit.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // This has to come before the limit is lowered: by default SIGXFSZ ends the process, and
        // only when it is ignored does the write return EFBIG.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit goes down. The hard limit keeps its value, so the destructor may
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the two changes in reverse order. Were the handler put back first, a long write in
    // between would meet the low limit with the old signal action and could end the test program.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Loads and a clear on a folder that does not exist must give the fallbacks without creating it.
// The first flushed save then creates the folder for its owner alone, and a later save must bring
// a file whose mode was widened to 0644 back to 0600.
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

// Each kind of file is saved, flushed and loaded again, and must come back equal in every compared
// field.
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
    // Dates are stored in whole seconds, as in 2026-02-03T04:05:06Z, so a fraction of a second
    // would be lost on the way and the comparison would fail.
    item.timestamp = floor<seconds>(system_clock::now());
    // The same item twice, with the same id, must come back as two entries: the feed does not
    // merge duplicates.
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

// Pins the exact bytes: keys in alphabetical order, two spaces of indent, a space on both sides of
// the colon and every slash in the address escaped. A change to the writer that still gives valid
// JSON fails here too.
TEST_F(KavoPersistenceStoreTest, WritesSortedPrettyJsonWithEscapedSlashes) {
    auto s = service("alpha", 3);
    // Given in lower case and expected in upper case, so the text shows that ids are written in
    // one form however they were typed.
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
    // A record that can be read, placed beside a broken one. The load must still give the empty
    // fallback, so one bad element makes the whole file unreadable and a later save cannot drop
    // the rest unnoticed.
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
        // Clears what the case before left, its kept-aside file and the new services.json, since
        // the check below expects exactly one entry in the folder.
        fs::remove_all(base_);
        writeText(base_ / c.file, c.text);
        EXPECT_TRUE(c.loadsFallback(store_));
        auto names = entriesOf(base_);
        ASSERT_EQ(names.size(), 1u);
        // The suffix is the time of the store's own clock, so the test can work out the full name
        // from clock_ after the load.
        EXPECT_EQ(names[0], c.file + ".unreadable-" + vorn::IsoDate::formatCompact(clock_.now()));
        EXPECT_EQ(*vorn::readWholeFile(base_ / names[0]), c.text);

        // For the services.json cases this writes to the very name the broken file had; the copy
        // kept aside must still hold its old bytes afterwards.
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
    // Turns the optional value of a read into whether there was one, so that three reads with
    // different value types fit the one Found type: true for a file that was read, false for no
    // file, an error for an unreadable one.
    const auto present = [](const auto& value) { return value.has_value(); };
    struct Case {
        std::string file;
        std::string text;
        // A piece of text that the reported reason must contain, such as the name of the bad key
        // or the place of the bad element.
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
        // The read that leaves the file has to come first, because keepAside moves it away and a
        // later read would find no file at all.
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
        // Taking the list also empties it, so the second call gives nothing. The file now has its
        // new name, and a further read reports a missing file instead of the same error again.
        EXPECT_EQ(store_.takeKeptAsideFiles(), std::vector{kept.error()});
        EXPECT_TRUE(store_.takeKeptAsideFiles().empty());
        EXPECT_EQ(c.read(store_, How::keepAside), Found(false));
    }
}

// With 45 messages and a limit of 40 the oldest five go, so the first one loaded is many[45 - 40],
// that is many[5]. A limit above 45 keeps them all, and a limit of 0 or below counts as 1, so the
// newest message stays.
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
    // An empty history is written as an empty array, whereas clearAIChatHistory removes the file.
    store_.saveAIChatHistory({}, 40);
    ASSERT_TRUE(store_.flush());
    EXPECT_EQ(*vorn::readWholeFile(store_.aiChatHistoryFile()), "[]");
}

// Before the flush the folder does not even exist, so these loads can only be answered from the
// saves that wait.
TEST_F(KavoPersistenceStoreTest, LoadsSeeSavesBeforeTheyReachTheDisk) {
    std::vector services = {service("alpha", 0)};
    store_.saveServices(services);
    store_.saveAIChatHistory({message(0)}, 40);
    EXPECT_FALSE(fs::exists(base_));
    EXPECT_EQ(store_.loadServices(), services);
    EXPECT_EQ(store_.loadAIChatHistory().size(), 1u);

    services.push_back(service("beta", 1));
    store_.saveServices(services);
    // The clear takes the place of the chat save still waiting, so after the flush the folder
    // holds services.json alone.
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
    // The short wait of one millisecond lets writes start while the loop is still handing over
    // saves.
    KavoPersistenceStore busy(base_, clock_, logger_, milliseconds(1));
    std::vector<KavoServiceInstance> list;
    for (int i = 0; i < 200; ++i) {
        list.push_back(service("s" + std::to_string(i), i));
        busy.saveServices(list);
        // Each round adds one service, so the size tells which save the load saw: one that fell
        // back to the round before would be short by one.
        ASSERT_EQ(busy.loadServices().size(), list.size());
    }
    ASSERT_TRUE(busy.flush());
    EXPECT_EQ(storeOn(base_).loadServices(), list);
}

// No flush is called here. Leaving the inner block destroys the store, which must write both
// waiting saves before it goes, and fresh stores then read them from disk.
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

// A write that fails must leave the old file whole, give its error from flush() and log one entry,
// even though the same list was saved twice before that flush.
TEST_F(KavoPersistenceStoreTest, AFailedWriteIsLoggedOnceAndLeavesTheOldFile) {
    store_.saveServices({service("alpha", 0)});
    ASSERT_TRUE(store_.flush());
    const auto before = *vorn::readWholeFile(store_.servicesFile());
    std::vector<KavoServiceInstance> many;
    // A hundred services pass the limit of 16384 bytes once each takes more than 163 bytes, and a
    // written record has several hundred.
    for (int i = 0; i < 100; ++i) many.push_back(service("service" + std::to_string(i), i));
    {
        // The block ends the limit before the later checks, which write and log again.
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
    // Searching from position 0 and finding the text at 0 means that the message starts with it;
    // the path that follows differs from run to run.
    EXPECT_EQ(entries[0].message.rfind("Failed to save services: cannot write ", 0), 0u) << entries[0].message;
    EXPECT_TRUE(store_.flush());  // reported once

    // A folder where the file belongs, and a file where the store's folder belongs.
    fs::create_directory(store_.feedFile());
    store_.saveNotificationFeed({});
    EXPECT_FALSE(store_.flush());
    // The store's folder would lie beneath a regular file, so it cannot be created, and the error
    // must name the path in the way.
    vorn::test::TemporaryDirectory other{"vorn-store-file"};
    writeText(other / "blocker", "x");
    auto blocked = storeOn(other / "blocker" / "VornKavo");
    blocked.saveSettings({});
    const auto result = blocked.flush();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("blocker"), std::string::npos);
    // store_ has been flushed twice since the limit was lifted, yet the old list still stands: a
    // failed save is dropped, not tried again later.
    EXPECT_EQ(*vorn::readWholeFile(store_.servicesFile()), before);
    // One entry for each failure: the services over the limit, the feed and the blocked settings.
    EXPECT_EQ(logger_.recentEntries(10).size(), 3u);
}

// An import makes new services: each gets its own id, session and creation time, and everything
// else is carried over. Encoding gives bytes back and writes nothing to the store's folder.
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

    // Moves the time on after the export, so a createdAt taken from the envelope's exportedAt
    // would not pass for the time of the import.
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
        // With the three renewed fields set back to the original's, one comparison covers all the
        // others, including fields added later if the equality covers them.
        copy.id = original.id;
        copy.sessionID = original.sessionID;
        copy.createdAt = original.createdAt;
        EXPECT_EQ(copy, original);
    }
}

TEST_F(KavoPersistenceStoreTest, BackupImportCases) {
    // One record that needs mending: the address is trimmed and gets https, the zoom of 9 is
    // brought down to 2.0, and the order index 4 stays.
    const std::string good = R"({"name": "kept", "urlString": " chat.example/x ", "zoomLevel": 9, "orderIndex": 4})";
    // An ftp address is refused, but only this record is dropped and the import goes on.
    const std::string refused = R"({"name": "dropped", "urlString": "ftp://files.example"})";
    struct Case {
        std::string bytes;
        // An empty list is not the same as nothing: a backup whose records are all refused imports
        // as no services, while broken JSON, a missing date or a value of the wrong type fails the
        // whole import.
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
    // Without exportedAt the object does not count as an envelope, and the error is the one for a
    // backup that should have been a bare array.
    auto missingDate = store_.decodeServicesBackup(R"({"schemaVersion": 1, "services": []})");
    ASSERT_FALSE(missingDate);
    EXPECT_EQ(missingDate.error().message, "backup: expected an array");
}

}  // namespace
